#!/usr/bin/env node
// Runs headless Chromium for the browser tests through puppeteer-core:
//   node driver.js CHROMIUM WIDTHxHEIGHT
// then reads one JSON command a line ({"id", "op", ...}) and answers each with one JSON
// line ({"id", "value"} or {"id", "error"}, with "said": what the page logged since).
// The first line out is {"ready": true} once the page is there.
'use strict';

const puppeteer = require('puppeteer-core');
const readline = require('node:readline');

// A page between two documents has no context to evaluate in for a moment.
const BETWEEN_DOCUMENTS = /Execution context was destroyed|Cannot find context|context with specified id/;
const NAVIGATION = { waitUntil: 'domcontentloaded', timeout: 120000 };

async function evaluate(page, expression) {
  for (let attempt = 0; ; attempt++) {
    try {
      return await page.evaluate(expression);
    } catch (error) {
      if (attempt >= 20 || !BETWEEN_DOCUMENTS.test(error.message)) throw error;
      await new Promise(resolve => setTimeout(resolve, 50));
    }
  }
}

function commands(page) {
  return {
    viewport: ({ width, height, scale, touch }) =>
      page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: true, hasTouch: touch }),
    goto: ({ url }) => page.goto(url, NAVIGATION).then(() => null),
    reload: () => page.reload(NAVIGATION).then(() => null),
    evaluate: ({ expression }) => evaluate(page, expression),
    tap: ({ x, y }) => page.touchscreen.tap(x, y),
    key: ({ key }) => page.keyboard.press(key),
    screenshot: () => page.screenshot({ type: 'png', encoding: 'base64' }),
    network: ({ offline, latency, download, upload }) =>
      page.emulateNetworkConditions({ latency, download, upload }).then(() => page.setOfflineMode(offline)),
  };
}

async function main() {
  const [chromium, size] = process.argv.slice(2);
  const [width, height] = size.split('x').map(Number);
  const args = ['--disable-gpu', '--enable-unsafe-swiftshader', '--disable-component-update',
    '--no-default-browser-check', '--disable-quic', '--mute-audio',
    '--autoplay-policy=no-user-gesture-required', `--window-size=${width},${height}`];
  // Chromium refuses to start as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, pipe: true, args, defaultViewport: null,
  });
  const [page] = await browser.pages();
  let said = [];
  page.on('console', message => said.push(message.text()));
  page.on('pageerror', error => said.push('exception: ' + error.message));

  const table = commands(page);
  const answer = reply => {
    reply.said = said;
    said = [];
    process.stdout.write(JSON.stringify(reply) + '\n');
  };
  process.stdout.write(JSON.stringify({ ready: true }) + '\n');
  // Each command answered as it ends: the tests wait for one answer before the next
  // command, except after giving up on a late one.
  readline.createInterface({ input: process.stdin }).on('line', async line => {
    const { id, op, ...params } = JSON.parse(line);
    try {
      if (!table[op]) throw new Error(`no command ${op}`);
      const value = await table[op](params);
      answer({ id, value: value === undefined ? null : value });
    } catch (error) {
      answer({ id, error: error.message });
    }
  }).on('close', () => browser.close().finally(() => process.exit(0)));
}

main().catch(error => {
  process.stdout.write(JSON.stringify({ error: 'Chromium did not start: ' + error.message }) + '\n');
  process.exit(1);
});
