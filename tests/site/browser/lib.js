// What every browser check of the site shares: finding and starting headless Chromium through
// puppeteer-core, counting failed checks, comparing values, turning a page to a new hash, running
// axe-core on a page, and the exit codes ctest reads (0 passed, 1 failed, 77 skipped).
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');

const kSkipped = 77;

// Chromium from DIAMAX_CHROMIUM, or the first chromium or chromium-headless-shell on PATH.
function findBrowser() {
  if (process.env.DIAMAX_CHROMIUM) return process.env.DIAMAX_CHROMIUM;
  for (const name of ['chromium', 'chromium-headless-shell']) {
    for (const folder of (process.env.PATH || '').split(':')) {
      const candidate = path.join(folder || '.', name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (_) {
        // not here; look further
      }
    }
  }
  return '';
}

// A check that cannot run says why; under CI (CI=true) that is a failure, not a skip.
function skip(reason) {
  if (process.env.CI === 'true') {
    console.log(`FAILED: ${reason}; under CI a browser check may not be skipped`);
    process.exit(1);
  }
  console.log(`${reason}: skipped`);
  process.exit(kSkipped);
}

let failures = 0;

function check(holds, what) {
  if (!holds) {
    console.log(`FAILED: ${what}`);
    ++failures;
  }
  return holds;
}

// Whether two values are alike: arrays and plain objects compared element by element.
function same(a, b) { return JSON.stringify(a) === JSON.stringify(b); }

// Starts the browser with a fresh profile. Chromium's sandbox refuses to run as root, so the flag
// that turns it off is passed only then.
async function launch(puppeteer, executablePath) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'diamax-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--allow-file-access-from-files'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath,
    headless: true,
    userDataDir: profile,
    args,
  });
  browser.profile = profile;
  return browser;
}

// A new page of the given size that records every script error it meets.
async function openPage(browser, url, width = 1280, height = 900) {
  const page = await browser.newPage();
  await page.setViewport({width, height, isMobile: width < 600, hasTouch: width < 600});
  page.scriptErrors = [];
  page.on('pageerror', (error) => page.scriptErrors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') page.scriptErrors.push(message.text());
  });
  await page.goto(url, {waitUntil: 'load'});
  return page;
}

// Sets the page's hash to `hash` (without '#') and waits until the page has shown and painted it.
async function showHash(page, hash) {
  await page.evaluate(async (h) => {
    if (location.hash.replace(/^#/, '') === h) return;
    const changed = new Promise((r) => window.addEventListener('hashchange', r, {once: true}));
    location.hash = '#' + h;
    await changed;
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  }, hash);
}

// The violations of impact serious or critical that axe-core finds on the page as it stands.
async function seriousViolations(page) {
  const source = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
  await page.evaluate(source);
  const result = await page.evaluate(async () => {
    // eslint-disable-next-line no-undef
    return axe.run(document, {resultTypes: ['violations']});
  });
  return result.violations
      .filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `${v.id} (${v.impact}): ${v.nodes.length} nodes, first ${
        v.nodes[0] ? v.nodes[0].target.join(' ') : '-'}`);
}

// Runs `body(browser)` and exits with the status ctest reads. Skips when no Chromium or no
// puppeteer-core is installed.
function run(name, body) {
  let puppeteer;
  try {
    puppeteer = require('puppeteer-core');
    require.resolve('axe-core/axe.min.js');
  } catch (_) {
    skip('puppeteer-core or axe-core is not installed in tests/site/browser ' +
         '(tools/install-deps installs them)');
  }
  const executable = findBrowser();
  if (!executable) {
    skip('no chromium or chromium-headless-shell on PATH ' +
         '(Debian package chromium; tools/install-deps installs it)');
  }
  (async () => {
    const browser = await launch(puppeteer, executable);
    try {
      await body(browser);
    } finally {
      await browser.close();
      try {
        fs.rmSync(browser.profile, {recursive: true, force: true, maxRetries: 5});
      } catch (_) {
        // the profile of an ended browser is only scratch
      }
    }
  })().then(() => {
    console.log(`${name}: ${failures === 0 ? 'passed' : 'failed'}`);
    process.exit(failures === 0 ? 0 : 1);
  }, (error) => {
    console.log(`FAILED: ${name}: ${error && error.stack ? error.stack : error}`);
    process.exit(1);
  });
}

module.exports = {check, openPage, run, same, seriousViolations, showHash, skip};
