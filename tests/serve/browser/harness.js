// What the browser checks of diamax-serve share beside the end-to-end harness (../e2e/lib.js,
// which starts the server and makes accounts): the browser (or a skip where it is missing),
// pages that record their script errors and Content-Security-Policy violations, and the
// server's forms filled and sent in a page as a member would.
//
// Every check is run as `node CHECK.js DIAMAX_SERVE DIAMAX SOURCE_DIR SEASON_GENERATOR DIAMAX_SITE`.
'use strict';

const fs = require('fs');
const path = require('path');
const L = require('../e2e/lib');

// A check that cannot run says why and is skipped; under CI (CI=true) it fails instead.
function cannotRun(reason) {
  if (process.env.CI === 'true') throw new Error(`${reason}; under CI a browser check may not be skipped`);
  L.skip(reason);
}

/// The browser for the check; skips it (77) where Chromium or puppeteer-core is not installed.
async function openBrowser(env) {
  const modules = path.join(env.source, 'tests/site/browser/node_modules');
  if (!fs.existsSync(path.join(modules, 'puppeteer-core')) || !fs.existsSync(path.join(modules, 'axe-core'))) {
    cannotRun('puppeteer-core or axe-core is not installed in tests/site/browser (tools/install-deps installs them)');
  }
  if (!fs.existsSync('/usr/bin/chromium')) cannotRun('no /usr/bin/chromium (tools/install-deps installs it)');
  return L.browser(env);
}

/// The violations of impact serious or critical that axe-core finds on the page as it stands.
async function seriousViolations(env, page) {
  const source = fs.readFileSync(path.join(env.source, 'tests/site/browser/node_modules/axe-core/axe.min.js'), 'utf8');
  await page.evaluate(source);
  // eslint-disable-next-line no-undef
  const result = await page.evaluate(() => axe.run(document, {resultTypes: ['violations']}));
  return result.violations
      .filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `${v.id} (${v.impact}): ${v.nodes.length} nodes, first ${
        v.nodes[0] ? v.nodes[0].target.join(' ') : '-'}`);
}

/// A page of `context` at `width` whose `problems` collect script errors, error messages of the
/// console, failed loads of what a page needs, and the Content-Security-Policy violations the
/// page reports.
async function watchedPage(context, width = 1280, height = 900) {
  const page = await context.newPage();
  await page.setViewport({width, height, isMobile: width < 600, hasTouch: width < 600});
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(`page error: ${error}`));
  page.on('console', (message) => {
    // A failed load is named with its address by the response below.
    if (message.type() === 'error' && !/^Failed to load resource/.test(message.text())) {
      page.problems.push(`console: ${message.text()}`);
    }
  });
  page.on('response', (response) => {
    // The browser asks for /favicon.ico of its own accord; the site has none.
    if (response.status() >= 400 && response.request().resourceType() !== 'document' &&
        new URL(response.url()).pathname !== '/favicon.ico') {
      page.problems.push(`${response.status()} for ${response.url()}`);
    }
  });
  await page.exposeFunction('diamaxViolation', (text) => page.problems.push(`CSP: ${text}`));
  await page.evaluateOnNewDocument(() => {
    document.addEventListener('securitypolicyviolation', (e) => {
      // eslint-disable-next-line no-undef
      diamaxViolation(`${e.violatedDirective} blocked ${e.blockedURI || '(inline)'} at ${
        e.sourceFile}:${e.lineNumber}`);
    });
  });
  return page;
}

/// Fills the fields of the form `formSelector` ({name: value}; a <select> is chosen, any other
/// field typed into) and sends it with its submit button; resolves to the response of the page
/// it leads to.
async function submitForm(page, formSelector, fields = {}) {
  const form = await page.waitForSelector(formSelector, {timeout: 10000});
  for (const [name, value] of Object.entries(fields)) {
    const field = await form.$(`[name="${name}"]`);
    if (!field) throw new Error(`${page.url()}: ${formSelector} has no field ${name}`);
    const tag = await field.evaluate((f) => f.tagName.toLowerCase());
    if (tag === 'select') {
      await field.select(String(value));
    } else {
      await field.evaluate((f) => { f.value = ''; });
      await field.type(String(value));
    }
  }
  const button = await form.$('button[type=submit], input[type=submit], button:not([type])');
  if (!button) throw new Error(`${page.url()}: ${formSelector} has no submit button`);
  const [response] = await Promise.all([page.waitForNavigation({waitUntil: 'load'}), button.click()]);
  return response;
}

/// Signs up through the form at an invite's address; the server signs the new account in.
async function signUpPage(page, address, name, passphrase) {
  await page.goto(address, {waitUntil: 'load'});
  return submitForm(page, 'form[action*="/app/signup"]', {name, passphrase, again: passphrase});
}

/// Signs in through the form of /app/signin.
async function signInPage(page, url, name, passphrase) {
  await page.goto(`${url}/app/signin`, {waitUntil: 'load'});
  return submitForm(page, 'form[action*="/app/signin"]', {name, passphrase});
}

/// A browser context (a cookie jar of its own) signed in as `who` ({name, passphrase}) through
/// the sign-in page: {context, me (its /app/me), cookie ("diamax_session=...")}.
async function signedIn(browser, url, who) {
  const context = await browser.createBrowserContext();
  const page = await watchedPage(context);
  await signInPage(page, url, who.name, who.passphrase);
  const me = JSON.parse(await page.evaluate(async (u) => (await fetch(`${u}/app/me`)).text(), url));
  const [session] = (await page.cookies(url)).filter((c) => c.name === 'diamax_session');
  await page.close();
  return {context, me, cookie: session ? `diamax_session=${session.value}` : ''};
}

/// The text of the page as a member reads it.
function pageText(page) { return page.evaluate(() => (document.body ? document.body.innerText : '')); }

module.exports = {openBrowser, pageText, seriousViolations, signInPage, signUpPage, signedIn,
  submitForm, watchedPage};
