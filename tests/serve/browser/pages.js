// Every page of /app/ (and the site's free-agent page with the server's script) at a desktop and
// a phone width: it loads, throws no script error, reports no Content-Security-Policy violation,
// fits 390 px without scrolling sideways, and axe-core finds no serious or critical fault.
// Screenshots go to $DIAMAX_SCREENSHOTS (default /tmp/diamax-serve-pages) to be looked at.
'use strict';

const fs = require('fs');
const path = require('path');
const vm = require('vm');
const L = require('../e2e/lib');
const {check, sleep} = L;
const {openBrowser, seriousViolations, signInPage, watchedPage} = require('./harness');

const commissioner = {name: 'ada.commissioner', passphrase: 'long enough to pass 1'};
const owner = {name: 'fox_owner', passphrase: 'another long passphrase'};
const shots = process.env.DIAMAX_SCREENSHOTS || '/tmp/diamax-serve-pages';
const widths = [1280, 390];

// The elements that reach past the right edge of the window, for the message of a failure.
function overflowing(page) {
  return page.evaluate(() => {
    const width = document.documentElement.clientWidth;
    if (document.documentElement.scrollWidth <= width) return [];
    return [...document.querySelectorAll('body *')]
        .filter((e) => e.getBoundingClientRect().right > width + 1)
        .slice(0, 3)
        .map((e) => `${e.tagName.toLowerCase()}${e.id ? '#' + e.id : ''}${
          e.className && typeof e.className === 'string' ? '.' + e.className.split(' ').join('.') : ''}`);
  });
}

L.run('serve/browser/pages', async (env) => {
  const browser = await openBrowser(env);
  const league = L.fixture(env);
  const server = await L.start(env, league);
  try {
    await pages(env, browser, league, server);
  } finally {
    await browser.close();
  }
  await L.stop(server);
});

async function pages(env, browser, league, server) {
  const url = server.origin;
  const boss = await L.account(env, server, 'commissioner', commissioner.name, commissioner.passphrase);
  const fox = await L.account(env, server, 'FOX', owner.name, owner.passphrase);

  // Moves in each state, so that the receipts, the queue and the lists have rows to show.
  const sandbox = {window: {}};
  vm.runInNewContext(fs.readFileSync(path.join(league.state, 'site', 'free-agent-links.js'), 'utf8'),
                     sandbox);
  const [approvedKey, pendingKey, refusedKey, formKey] = sandbox.window.diamaxFreeAgentLinks.batters;
  const moves = {};
  for (const [state, key] of [['approved', approvedKey], ['pending', pendingKey], ['refused', refusedKey]]) {
    const res = await L.submit(server, fox.cookie, {kind: 'claim', player: key, slot: 'UT'});
    if (!check(res.status === 303 && res.id, `a claim of ${key}: 303 to its receipt, not ${res.status}`)) return;
    moves[state] = res.id;
    if (state === 'approved') {
      const done = await L.approve(server, boss.cookie, res.id);
      check(done.status === 303, `the approval of move ${res.id}: 303, not ${done.status}`);
    } else if (state === 'refused') {
      const done = await L.refuse(server, boss.cookie, res.id, 'Roster full this week');
      check(done.status === 303, `the refusal of move ${res.id}: 303, not ${done.status}`);
    }
  }
  const signup = L.invite(env, league, 'OWL');

  const visitors = {};
  for (const [role, who] of [['owner', owner], ['commissioner', commissioner]]) {
    visitors[role] = await browser.createBrowserContext();
    const page = await watchedPage(visitors[role]);
    await signInPage(page, url, who.name, who.passphrase);
    check(new URL(page.url()).pathname === '/app/', `the ${role} signs in through the page`);
    await page.close();
  }
  visitors.nobody = await browser.createBrowserContext();

  const list = [
    ['signin', 'nobody', '/app/signin'],
    ['signup', 'nobody', `/app/signup?token=${signup.token}`],
    ['team', 'owner', '/app/'],
    ['move', 'owner', `/app/move?kind=claim&player=${formKey}&slot=UT`],
    ['receipt-pending', 'owner', `/app/moves/${moves.pending}`],
    ['receipt-approved', 'owner', `/app/moves/${moves.approved}`],
    ['receipt-refused', 'owner', `/app/moves/${moves.refused}`],
    ['moves', 'owner', '/app/moves'],
    ['owner-audit', 'owner', '/app/audit'],
    ['free-agents', 'owner', '/free-agents.html'],
    ['commissioner', 'commissioner', '/app/'],
    ['queue', 'commissioner', '/app/queue'],
    ['accounts', 'commissioner', '/app/accounts'],
    ['audit', 'commissioner', '/app/audit'],
    ['all-moves', 'commissioner', '/app/moves'],
  ];
  fs.mkdirSync(shots, {recursive: true});
  for (const [name, role, pathname] of list) {
    for (const width of widths) {
      const what = `${name} (${pathname}) at ${width} px`;
      const page = await watchedPage(visitors[role], width, width < 600 ? 844 : 900);
      const response = await page.goto(url + pathname, {waitUntil: 'load'});
      await sleep(300);  // the pages' scripts (the site's, the server's) settle
      // 304: the browser's copy of a site page, still the one served
      check(response && [200, 304].includes(response.status()), `${what}: 200, not ${response && response.status()}`);
      for (const problem of page.problems) check(false, `${what}: ${problem}`);
      if (width < 600) {
        const wide = await overflowing(page);
        check(wide.length === 0, `${what}: scrolls sideways; too wide: ${wide.join(', ')}`);
      }
      for (const violation of await seriousViolations(env, page)) check(false, `${what}: axe ${violation}`);
      await page.screenshot({path: path.join(shots, `${name}-${width}.png`), fullPage: true});
      await page.close();
    }
  }
  console.log(`screenshots in ${shots}`);
}
