// A claim from start to end in Chromium, as the members do it: the commissioner signs up and in
// and invites an owner, the owner claims a free agent from the site's free-agent page, the
// commissioner approves, the line lands in the data file, and once the next week is declared
// the server's site holds the player as diamax-site writes it for the same files.
'use strict';

const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const vm = require('vm');
const L = require('../e2e/lib');
const {check, sleep} = L;
const {openBrowser, pageText, signInPage, signUpPage, submitForm, watchedPage} = require('./harness');

const team = 'FOX';
const commissioner = {name: 'ada.commissioner', passphrase: 'long enough to pass 1'};
const owner = {name: 'fox_owner', passphrase: 'another long passphrase'};

// The site's list of players (players.js): page key -> the name the pages show.
function playerNames(source) {
  const sandbox = {window: {}};
  vm.runInNewContext(source, sandbox);
  const players = sandbox.window.diamaxPlayers;
  const names = new Map();
  players.key.forEach((key, i) => names.set(key, players.name[i]));
  return names;
}

// The names of the player of a page key as the player database holds them: the first two words
// of his first line in the season's statistics files, whose letter case the key folds.
function databaseNames(folder, key) {
  const [kind, last, first] = key.split('-');
  for (const file of fs.readdirSync(folder).filter((f) => /^week\d+\.sta$/.test(f)).sort()) {
    let batters = false;
    for (const text of fs.readFileSync(path.join(folder, file), 'latin1').split('\n')) {
      if (/^BATTERS\b/.test(text)) batters = true;
      if (/^PITCHERS\b/.test(text)) batters = false;
      const words = text.trim().split(/\s+/);
      if (batters === (kind === 'b') && words.length > 2 && words[0].toLowerCase() === last &&
          words[1].toLowerCase() === first) {
        return {last: words[0], first: words[1]};
      }
    }
  }
  return null;
}

// Whether `served` is `written` with something put before "</body>" (the server's script).
function servedAsWritten(served, written) {
  const end = written.lastIndexOf('</body>');
  if (end < 0) return served === written;
  return served.length >= written.length && served.startsWith(written.slice(0, end)) &&
         served.endsWith(written.slice(end));
}

async function waitFor(what, test, seconds) {
  for (let i = 0; i < seconds * 4; ++i) {
    if (await test()) return true;
    await sleep(250);
  }
  check(false, `${what} within ${seconds} s`);
  return false;
}

L.run('serve/browser/flow', async (env) => {
  const siteBinary = path.resolve(process.argv[6]);
  const browser = await openBrowser(env);
  const league = L.fixture(env);
  const server = await L.start(env, league);
  try {
    await flow(env, siteBinary, browser, league, server);
  } finally {
    await browser.close();
  }
  await L.stop(server);
});

async function flow(env, siteBinary, browser, league, server) {
  const url = server.origin;
  const site = path.join(league.state, 'site');
  const messagesBefore = L.diamaxMessages(env, league);
  const bytesBefore = L.dataBytes(league).toString('latin1');

  // The commissioner: signs up at the invite's address, then signs in in a browser of his own.
  const firstVisit = await browser.createBrowserContext();
  const firstPage = await watchedPage(firstVisit);
  const invited = L.invite(env, league, 'commissioner');
  if (!check(invited.status === 0 && invited.token, `diamax-serve --invite commissioner: ${invited.stderr}`)) return;
  await signUpPage(firstPage, `${url}/app/signup?token=${invited.token}`, commissioner.name,
                   commissioner.passphrase);
  check(new URL(firstPage.url()).pathname === '/app/',
        `the commissioner's sign-up leads to /app/, not ${firstPage.url()}`);
  await firstVisit.close();

  const commissionerContext = await browser.createBrowserContext();
  const desk = await watchedPage(commissionerContext);
  await signInPage(desk, url, commissioner.name, commissioner.passphrase);
  if (!check(new URL(desk.url()).pathname === '/app/',
             `the commissioner's sign-in leads to /app/, not ${desk.url()}`)) return;

  // The invite of the accounts page shows the owner's sign-up address.
  await desk.goto(`${url}/app/accounts`, {waitUntil: 'load'});
  await submitForm(desk, 'form[action*="/app/invite"]', {team});
  const shown = /https?:\/\/[^\s"<>]+\/app\/signup\?token=[A-Za-z0-9_-]+/.exec(await pageText(desk));
  if (!check(shown, 'the invite shows a sign-up address')) return;
  const ownerAddress = shown[0];
  check(ownerAddress.startsWith(`${url}/app/signup?token=`),
        `the sign-up address ${ownerAddress} is on the server's URL ${url}`);

  const ownerFirst = await browser.createBrowserContext();
  const ownerSignUp = await watchedPage(ownerFirst);
  await signUpPage(ownerSignUp, ownerAddress, owner.name, owner.passphrase);
  check(new URL(ownerSignUp.url()).pathname === '/app/',
        `the owner's sign-up leads to /app/, not ${ownerSignUp.url()}`);
  await ownerFirst.close();

  const ownerContext = await browser.createBrowserContext();
  const tab = await watchedPage(ownerContext);
  await signInPage(tab, url, owner.name, owner.passphrase);
  if (!check(new URL(tab.url()).pathname === '/app/',
             `the owner's sign-in leads to /app/, not ${tab.url()}`)) return;

  // The free-agent page gains a Claim link per free agent, which leads to the move's form.
  await tab.goto(`${url}/free-agents.html`, {waitUntil: 'load'});
  const claimLinks = 'a[href*="/app/move"][href*="kind=claim"]';
  try {
    await tab.waitForSelector(claimLinks, {timeout: 15000});
  } catch (_) {
    check(false, 'the free-agent page shows Claim links to /app/move?kind=claim to a signed-in owner');
    return;
  }
  const links = await tab.$$eval(claimLinks, (as) => as.map((a) => ({
    href: a.href, text: a.textContent.trim()})));
  check(links.every((l) => l.text === 'Claim'), `the links read "Claim": ${
    [...new Set(links.map((l) => l.text))].join(', ')}`);
  const pick = links.find((l) => /^[bp]-[a-z]+-[a-z]+$/.test(new URL(l.href).searchParams.get('player') || ''));
  if (!check(pick, 'a Claim link names a free agent by his page key')) return;
  const key = new URL(pick.href).searchParams.get('player');
  const names = playerNames(fs.readFileSync(path.join(site, 'players.js'), 'utf8'));
  const fullName = names.get(key);
  if (!check(fullName, `${key} is in the site's list of players`)) return;
  const held = databaseNames(league.dir, key);
  if (!check(held, `${key} is in the statistics files`)) return;
  const {last, first} = held;
  const slot = key.startsWith('p-') ? 'P' : 'UT';
  const line = `claim ${team} ${last} ${first} ${slot} ${fullName}`;

  const teamPageBefore = fs.readFileSync(path.join(site, 'teams', `${team}.html`), 'utf8');
  check(!teamPageBefore.includes(`#p=${key}"`), `${key} is not on ${team}'s page before the claim`);

  await Promise.all([tab.waitForNavigation({waitUntil: 'load'}),
    tab.$$eval(claimLinks, (as, href) => as.find((a) => a.href === href).click(), pick.href)]);
  check(new URL(tab.url()).pathname === '/app/move', `the Claim link opens /app/move, not ${tab.url()}`);

  // The confirmation: the slot picked, the exact line shown, then confirmed.
  const postForm = 'form[method="post" i][action*="/app/move"]';
  const showsLine = () => tab.evaluate((l) => document.body.innerText.includes(l), line);
  const sentSlot = () => tab.evaluate((f) => {
    const form = document.querySelector(f);
    return form ? new FormData(form).get('slot') : null;
  }, postForm);
  const choice = await tab.$(`${postForm} input[name="slot"][value="${slot}"]:not([type="hidden"])`);
  const picker = await tab.$(`${postForm} select[name="slot"]`);
  if (choice) {
    await choice.click();
  } else if (picker) {
    await picker.select(slot);
  } else if (await tab.$('form:not([method="post" i]) [name="slot"]')) {
    // The slot is chosen by a form of its own that shows the move again with it.
    await submitForm(tab, 'form:not([method="post" i]):has([name="slot"])', {slot});
  }
  await tab.waitForFunction((l) => document.body.innerText.includes(l), {timeout: 5000}, line)
      .catch(() => {});
  if (!check(await showsLine(), `the confirmation page shows the line "${line}"; it shows: ${
    (await pageText(tab)).split('\n').filter((t) => /claim/i.test(t)).join(' | ')}`)) return;
  check(await sentSlot() === slot, `the confirming form sends slot ${slot}, not ${await sentSlot()}`);
  const confirmed = await submitForm(tab, postForm);
  const receipt = /^\/app\/moves\/(\d+)$/.exec(new URL(tab.url()).pathname);
  if (!check(receipt, `confirming leads to the move's receipt /app/moves/N, not ${tab.url()} (${
    confirmed && confirmed.status()}: ${(await pageText(tab)).slice(0, 300)})`)) return;
  const move = receipt[1];
  let text = await pageText(tab);
  check(text.includes(line), 'the receipt shows the line');
  check(/\bpending\b/i.test(text), 'the receipt says pending');
  check(L.dataBytes(league).toString('latin1') === bytesBefore, 'a pending move leaves the data file alone');

  // The commissioner approves it in the queue.
  await desk.goto(`${url}/app/queue`, {waitUntil: 'load'});
  const approveForm = `form[action*="/app/approve"]:has(input[name="move"][value="${move}"])`;
  if (!check(await desk.$(approveForm), `the queue has an approve form for move ${move}`)) return;
  check((await pageText(desk)).includes(line), 'the queue shows the line');
  await submitForm(desk, approveForm);
  check(new URL(desk.url()).pathname === '/app/queue', `approving leads back to the queue, not ${desk.url()}`);
  check(!(await desk.$(approveForm)), 'the approved move has left the queue');

  await tab.reload({waitUntil: 'load'});
  text = await pageText(tab);
  check(/\bapproved\b/i.test(text), 'the owner\'s receipt says approved');
  check(/\b11\b/.test(text), 'the receipt gives week 11 as the week the move counts from');

  const bytesAfter = L.dataBytes(league).toString('latin1');
  check(bytesAfter === `${bytesBefore}${line}\n`,
        `the data file is the old one with "${line}" appended; it ends with ${
          JSON.stringify(bytesAfter.slice(-120))}`);
  check(L.diamaxMessages(env, league) === messagesBefore, 'diamax writes no new message for the data file');

  // The next week, declared by hand: last week's files copied, an "=" line with a new date.
  fs.copyFileSync(path.join(league.dir, 'week10.sta'), path.join(league.dir, 'week11.sta'));
  fs.copyFileSync(path.join(league.dir, 'week10.pos'), path.join(league.dir, 'week11.pos'));
  fs.appendFileSync(league.data, '= 06/21 week11.sta week11.pos\n');
  await waitFor('the server rebuilds the site for week 11', async () => {
    await L.get(server, '/app/me');
    return fs.existsSync(path.join(site, 'week-11.html'));
  }, 90);
  await sleep(500);

  const reference = fs.mkdtempSync(path.join(os.tmpdir(), 'diamax-serve-reference-'));
  try {
    execFileSync(siteBinary, ['-o', path.join(reference, 'site'), 'league.dat'],
                 {cwd: league.dir, stdio: 'ignore'});
    for (const page of [`teams/${team}.html`, 'moves.html', 'index.html', 'week-11.html']) {
      const written = fs.readFileSync(path.join(reference, 'site', page), 'utf8');
      check(fs.existsSync(path.join(site, page)) &&
            fs.readFileSync(path.join(site, page), 'utf8') === written,
            `the server's ${page} is the one diamax-site writes for the same files`);
      const served = await L.get(server, `/${page}`);
      check(served.status === 200 && servedAsWritten(served.body, written),
            `/${page} is served as written, the server's script aside`);
    }
    check(fs.readFileSync(path.join(reference, 'site', 'teams', `${team}.html`), 'utf8')
        .includes(`#p=${key}"`), `diamax-site puts ${key} on ${team}'s page in week 11`);
  } finally {
    fs.rmSync(reference, {recursive: true, force: true});
  }

  // What the owner sees: the player on the team's page and on the moves page, week 11 declared.
  await tab.goto(`${url}/teams/${team}.html`, {waitUntil: 'load'});
  check(await tab.$(`a[href$="#p=${key}"]`), `${team}'s page links ${fullName}`);
  await tab.goto(`${url}/moves.html`, {waitUntil: 'load'});
  check((await pageText(tab)).includes(fullName), `the moves page names ${fullName}`);
  await tab.goto(`${url}/index.html`, {waitUntil: 'load'});
  check(/week 11\b/i.test(await pageText(tab)), 'the standings are of week 11');

  for (const page of [desk, tab, firstPage, ownerSignUp]) {
    for (const problem of page.problems || []) check(false, `${page.url()}: ${problem}`);
  }
}
