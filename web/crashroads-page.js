// The page around the game: lays out the canvas over the whole page, shows the download,
// fetches the levels beside the content, keeps the save folder in IndexedDB, installs the
// service worker for offline play, and exposes a small hook for the browser test.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const overlay = document.getElementById('overlay');
  const fill = document.getElementById('fill');
  const statusText = document.getElementById('status');
  const notice = document.getElementById('notice');
  const saveFolder = '/save';
  const started = performance.now();
  // The build's version names every file it downloads, so they are cached for good.
  const version = window.crashroadsVersion || '';
  const versioned = (name) => version ? name + '?v=' + version : name;

  function showMessage(text) {
    overlay.style.display = 'flex';
    document.getElementById('bar').style.display = 'none';
    statusText.textContent = text;
  }

  // The canvas fills the page, as the game fills the desktop window: its rules play in
  // a 9:16 box inside the safe area, and the picture and the interface use the whole
  // screen around it. The safe-area insets (a notch, a home bar) reach the game in
  // canvas pixels, left, right, top, bottom; CSS gives env() to no script, so a hidden
  // probe wears them as padding.
  const safeProbe = document.createElement('div');
  safeProbe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;' +
    'pointer-events:none;padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
    'env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.body.appendChild(safeProbe);
  let insets = [0, 0, 0, 0];
  let insetsOverride = null;  // CSS pixels, set by the browser test
  function layout() {
    const w = window.innerWidth, h = window.innerHeight;
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    canvas.style.left = '0px';
    canvas.style.top = '0px';
    // The interface is drawn at up to this many pixels per CSS pixel; the 3D scene
    // under it at a resolution the game lowers while frames run late.
    const ratio = Math.min(window.devicePixelRatio || 1, 2);
    canvas.width = Math.max(1, Math.round(w * ratio));
    canvas.height = Math.max(1, Math.round(h * ratio));
    const style = getComputedStyle(safeProbe);
    const css = insetsOverride || [style.paddingLeft, style.paddingRight, style.paddingTop, style.paddingBottom]
      .map((v) => parseFloat(v) || 0);
    insets = css.map((v) => Math.max(0, Math.round(v * canvas.width / w)));
    if (window.Module) Module.crashroadsInsets = insets;
  }
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);
  layout();

  // Pinch zoom and double-tap zoom on iOS, which ignores user-scalable=no.
  document.addEventListener('gesturestart', (e) => e.preventDefault());
  document.addEventListener('dblclick', (e) => e.preventDefault());
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  const probe = document.createElement('canvas');
  if (!probe.getContext('webgl2')) {
    showMessage('Crashroads needs WebGL 2, which this browser does not offer (or has switched off). ' +
                'Try a current Chrome, Firefox, Edge or Safari, or turn on hardware acceleration.');
    return;
  }

  // One copy of the save folder to IndexedDB at a time; requests made during a copy
  // are folded into one more copy after it.
  let persisting = false, persistAgain = false, warned = false;
  function persist() {
    if (persisting) { persistAgain = true; return; }
    persisting = true;
    Module.FS.syncfs(false, (error) => {
      persisting = false;
      test.persisted += 1;
      if (error && !warned) {
        warned = true;
        notice.textContent = 'This browser is not keeping the game\'s progress (storage is full or blocked).';
        notice.style.display = 'block';
        setTimeout(() => { notice.style.display = 'none'; }, 6000);
      }
      if (persistAgain) { persistAgain = false; persist(); }
    });
  }

  let noticeTimer = null;
  function showNotice(text, lasting) {
    clearTimeout(noticeTimer);
    notice.textContent = text;
    notice.style.display = text ? 'block' : 'none';
    if (text && !lasting) noticeTimer = setTimeout(() => { notice.style.display = 'none'; }, 5000);
  }

  // The win screen's link to the winning taps: shared through the phone's share sheet
  // where there is one, else copied.
  const share = document.getElementById('share');
  let offered = '';
  function solutionUrl(text) {
    return location.origin + location.pathname + '#play=' + encodeURIComponent(text);
  }
  share.addEventListener('click', async () => {
    const url = solutionUrl(offered);
    try {
      if (navigator.share) {
        await navigator.share({ title: 'Crashroads', text: 'How I won this level', url: url });
        return;
      }
      await navigator.clipboard.writeText(url);
      showNotice('Link to your solution copied', false);
    } catch (e) {
      if (e && e.name === 'AbortError') return;  // the player closed the share sheet
      showNotice(url, true);
    }
  });
  setInterval(() => {
    if (!Module._crashroads_state || test.firstFrameMs === null) return;
    const state = test.state();
    offered = state.screen === 'win' && state.solution ? state.solution : '';
    share.style.display = offered ? 'block' : 'none';
    test.solutionUrl = offered ? solutionUrl(offered) : '';
  }, 250);

  const test = { firstFrameMs: null, levelsReadyMs: null, soundsReadyMs: null, offlineReady: false, errors: [], persisted: 0,
                 solutionUrl: '', longestFrameMs: 0, version: version };
  // The longest gap between the page's animation frames since the last reset: a stall
  // between levels shows here.
  let lastFrameAt = null;
  (function watch(now) {
    if (lastFrameAt !== null) test.longestFrameMs = Math.max(test.longestFrameMs, now - lastFrameAt);
    lastFrameAt = now;
    requestAnimationFrame(watch);
  })(performance.now());
  test.resetLongestFrame = () => { test.longestFrameMs = 0; };
  // Safe-area insets in CSS pixels, as a phone with a notch reports them; null for the page's own.
  test.setInsets = (value) => { insetsOverride = value; layout(); };
  test.persistIdle = () => !persisting && !persistAgain;
  window.crashroadsTest = test;
  test.state = () => JSON.parse(Module.UTF8ToString(Module._crashroads_state()));

  // The level files, one after the other behind a header line naming them and their
  // sizes (web/package.py), written where the game reads its levels.
  const packMagic = 'CRLEVELS1\n';
  function unpackLevels(bytes) {
    const magic = new TextDecoder().decode(bytes.subarray(0, packMagic.length));
    const end = bytes.indexOf(10, packMagic.length);
    if (magic !== packMagic || end < 0) throw new Error('not a level pack');
    const files = JSON.parse(new TextDecoder().decode(bytes.subarray(packMagic.length, end)));
    let at = end + 1;
    for (const [name, size] of files) {
      if (!/^Level\d+\.json$/.test(name) || at + size > bytes.length) throw new Error('a damaged level pack');
      Module.FS.writeFile('/content/levels/' + name, bytes.subarray(at, at + size));
      at += size;
    }
    return files.length;
  }
  // The sounds come as Vorbis: each is decoded back to the 16-bit WAV the game reads,
  // at its own rate and channels. A browser that cannot decode Vorbis gets that sound's
  // WAV file instead.
  const soundMagic = 'CRSOUNDS1\n';
  function wavOf(audio, rate, channels) {
    const frames = audio.length, bytes = frames * channels * 2;
    const out = new DataView(new ArrayBuffer(44 + bytes));
    const text = (at, word) => { for (let i = 0; i < 4; ++i) out.setUint8(at + i, word.charCodeAt(i)); };
    text(0, 'RIFF'); out.setUint32(4, 36 + bytes, true); text(8, 'WAVE');
    text(12, 'fmt '); out.setUint32(16, 16, true); out.setUint16(20, 1, true); out.setUint16(22, channels, true);
    out.setUint32(24, rate, true); out.setUint32(28, rate * channels * 2, true);
    out.setUint16(32, channels * 2, true); out.setUint16(34, 16, true);
    text(36, 'data'); out.setUint32(40, bytes, true);
    const planes = [];
    for (let c = 0; c < channels; ++c) planes.push(audio.getChannelData(Math.min(c, audio.numberOfChannels - 1)));
    let at = 44;
    for (let i = 0; i < frames; ++i) {
      for (let c = 0; c < channels; ++c, at += 2) {
        const v = Math.max(-1, Math.min(1, planes[c][i]));
        out.setInt16(at, v < 0 ? Math.round(v * 32768) : Math.round(v * 32767), true);
      }
    }
    return new Uint8Array(out.buffer);
  }
  function unpackSounds(bytes) {
    const magic = new TextDecoder().decode(bytes.subarray(0, soundMagic.length));
    const end = bytes.indexOf(10, soundMagic.length);
    if (magic !== soundMagic || end < 0) throw new Error('not a sound pack');
    const files = JSON.parse(new TextDecoder().decode(bytes.subarray(soundMagic.length, end)));
    let at = end + 1;
    return Promise.all(files.map(([name, size, codec, rate, channels]) => {
      if (!/^[A-Za-z0-9_-]+\.wav$/.test(name) || at + size > bytes.length) throw new Error('a damaged sound pack');
      const blob = bytes.slice(at, at + size);
      at += size;
      const path = '/content/sounds/' + name;
      if (codec !== 'vorbis') return Module.FS.writeFile(path, blob);
      const decoder = new OfflineAudioContext(channels, 1, rate);
      return decoder.decodeAudioData(blob.buffer)
        .then((audio) => Module.FS.writeFile(path, wavOf(audio, rate, channels)))
        .catch(() => fetch(versioned('sounds/' + name))
          .then((response) => response.arrayBuffer())
          .then((wav) => Module.FS.writeFile(path, new Uint8Array(wav))));
    }));
  }

  // Fetched at once, beside the code and the content; the game starts once they are
  // written (a run dependency each) and the page's file system is there (preRun).
  function download(name) {
    return fetch(versioned(name)).then((response) => {
      if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
      return response.arrayBuffer();
    });
  }
  const levels = download('levels.pack');
  const sounds = download('sounds.pack');
  function writePacks() {
    const fs = Module.FS;
    Module.addRunDependency('crashroads-levels');
    Module.addRunDependency('crashroads-sounds');
    const failed = (error) => {
      console.warn('crashroads: ' + error);
      showMessage('The game could not be downloaded. Check the connection and reload.');
    };
    levels.then((buffer) => {
      fs.mkdirTree('/content/levels');
      unpackLevels(new Uint8Array(buffer));
      test.levelsReadyMs = performance.now() - started;
      Module.removeRunDependency('crashroads-levels');
    }).catch(failed);
    sounds.then((buffer) => {
      fs.mkdirTree('/content/sounds');
      return unpackSounds(new Uint8Array(buffer));
    }).then(() => {
      test.soundsReadyMs = performance.now() - started;
      Module.removeRunDependency('crashroads-sounds');
    }).catch(failed);
  }

  // Offline play: once everything is in, the service worker keeps a copy of this build
  // (from the browser's cache: nothing is downloaded twice).
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !version) return;
    navigator.serviceWorker.register('crashroads-sw.js')
      // Asks at every load whether the server has a new build; its worker takes over once
      // it has kept that build's files.
      .then((registration) => registration.update().catch(() => {}))
      .then(() => navigator.serviceWorker.ready)
      .then(() => caches.has('crashroads-' + version))
      .then((kept) => { test.offlineReady = kept; })
      .catch((error) => console.warn('crashroads: no offline copy: ' + error));
  }

  window.Module = {
    canvas: canvas,
    crashroadsInsets: insets,
    locateFile: (name) => versioned(name),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        const share = Math.min(1, Number(m[1]) / Math.max(1, Number(m[2])));
        fill.style.width = (share * 100).toFixed(1) + '%';
        statusText.textContent = 'Loading the city… ' + Math.round(share * 100) + ' %';
      } else if (text) {
        statusText.textContent = text.startsWith('Running') ? 'Starting…' : 'Loading…';
      }
    },
    preRun: [() => {
      // The save folder lives in IndexedDB: read it in before the game opens its store.
      const fs = Module.FS;
      fs.mkdir(saveFolder);
      fs.mount(fs.filesystems.IDBFS, {}, saveFolder);
      Module.addRunDependency('crashroads-save');
      fs.syncfs(true, (error) => {
        if (error) console.warn('crashroads: the stored save could not be read: ' + error);
        Module.removeRunDependency('crashroads-save');
      });
      writePacks();
    }],
    crashroadsPersist: persist,
    crashroadsNotice: (text, lasting) => showNotice(text, lasting),
    crashroadsFirstFrame: () => {
      test.firstFrameMs = performance.now() - started;
      overlay.style.display = 'none';
      keepForOffline();
    },
    crashroadsNoWebGl: () => showMessage('Crashroads could not start WebGL 2 on this browser.'),
    crashroadsFailed: (why) => showMessage('Crashroads could not start: ' + why + '.'),
    onAbort: (what) => { test.errors.push(String(what)); showMessage('Crashroads stopped: ' + what); },
  };
  // A closed or hidden tab keeps what the store has written.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden' && Module.FS) persist();
  });

  const script = document.createElement('script');
  script.src = versioned('crashroads.js');
  script.onerror = () => showMessage('The game could not be downloaded. Check the connection and reload.');
  document.body.appendChild(script);
})();
