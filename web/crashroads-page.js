// The page around the game: lays out the portrait canvas, shows the download, keeps
// the save folder in IndexedDB, and exposes a small hook for the browser test.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const overlay = document.getElementById('overlay');
  const fill = document.getElementById('fill');
  const statusText = document.getElementById('status');
  const notice = document.getElementById('notice');
  const saveFolder = '/save';
  const started = performance.now();

  function showMessage(text) {
    overlay.style.display = 'flex';
    document.getElementById('bar').style.display = 'none';
    statusText.textContent = text;
  }

  // The same rule as the desktop window: a phone held upright is filled, any wider
  // screen gets a centred portrait box with the page's background beside it.
  function layout() {
    const w = window.innerWidth, h = window.innerHeight;
    const boxWidth = w / h > 9 / 16 ? Math.round(h * 9 / 16) : w;
    canvas.style.width = boxWidth + 'px';
    canvas.style.height = h + 'px';
    canvas.style.left = Math.floor((w - boxWidth) / 2) + 'px';
    canvas.style.top = '0px';
    // Sharp on dense screens, but not more pixels than a phone's GPU fills in time.
    const ratio = Math.min(window.devicePixelRatio || 1, 2);
    canvas.width = Math.max(1, Math.round(boxWidth * ratio));
    canvas.height = Math.max(1, Math.round(h * ratio));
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

  const test = { firstFrameMs: null, errors: [], persisted: 0 };
  test.persistIdle = () => !persisting && !persistAgain;
  window.crashroadsTest = test;
  test.state = () => JSON.parse(Module.UTF8ToString(Module._crashroads_state()));

  window.Module = {
    canvas: canvas,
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
    }],
    crashroadsPersist: persist,
    crashroadsFirstFrame: () => {
      test.firstFrameMs = performance.now() - started;
      overlay.style.display = 'none';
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
  script.src = 'crashroads.js';
  script.onerror = () => showMessage('The game could not be downloaded. Check the connection and reload.');
  document.body.appendChild(script);
})();
