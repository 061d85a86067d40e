// Pages of another origin against a member signed in in the same browser: forms that POST a
// claim and an approval to the server, a fetch() that tries to read the session's token, and
// frames of the server's pages. Each attack comes from another site (localhost, to which the
// SameSite cookie is not sent) and from another origin of the same site (127.0.0.1 on another
// port, where the cookie goes along and only the Origin check stands); the forged forms carry
// the victim's real token and version, so nothing but those two rules can refuse them.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const vm = require('vm');
const L = require('../e2e/lib');
const {check, freePort, sleep} = L;
const {openBrowser, signedIn, watchedPage} = require('./harness');

const commissioner = {name: 'ada.commissioner', passphrase: 'long enough to pass 1'};
const owner = {name: 'fox_owner', passphrase: 'another long passphrase'};

function escapeHtml(text) {
  return String(text).replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
}

// The attacker's pages: /forge (a form posted by its script as soon as it loads), /read (a
// fetch() with the browser's credentials, its outcome in window.outcome), /frame (an iframe).
function attackerPage(query) {
  const to = query.get('to');
  if (query.get('page') === 'forge') {
    const fields = JSON.parse(query.get('fields'));
    const inputs = Object.entries(fields).map(([n, v]) =>
      `<input type="hidden" name="${escapeHtml(n)}" value="${escapeHtml(v)}">`).join('');
    return `<!DOCTYPE html><title>Win a prize</title><form method="post" action="${
      escapeHtml(to)}">${inputs}</form><script>document.forms[0].submit();</script>`;
  }
  if (query.get('page') === 'read') {
    return `<!DOCTYPE html><title>Read</title><script>
      fetch(${JSON.stringify(to)}, {credentials: 'include'})
        .then((r) => r.text()).then((t) => { window.outcome = 'read: ' + t; },
                                    (e) => { window.outcome = 'refused: ' + e.name; });
      </script>`;
  }
  return `<!DOCTYPE html><title>Frame</title><iframe src="${escapeHtml(to)}" width="800" height="600"></iframe>`;
}

// The attacker's server on `port` of 127.0.0.1 and of ::1 (where the browser may take localhost).
async function startAttacker(port) {
  const handler = (req, res) => {
    const query = new URL(req.url, 'http://x').searchParams;
    res.writeHead(200, {'Content-Type': 'text/html; charset=utf-8'});
    res.end(attackerPage(query));
  };
  const servers = [];
  for (const host of ['127.0.0.1', '::1']) {
    const server = http.createServer(handler);
    await new Promise((resolve) => {
      server.once('error', resolve);  // no IPv6 loopback: 127.0.0.1 alone
      server.listen(port, host, () => { servers.push(server); resolve(); });
    });
  }
  return {close: () => Promise.all(servers.map((s) => new Promise((r) => s.close(r))))};
}

// The request headers Chromium sent for the POSTs of `page`, by URL, as the network saw them.
async function watchPosts(page) {
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  const urls = new Map();
  const sent = [];
  session.on('Network.requestWillBeSent', (e) => {
    if (e.request.method === 'POST') urls.set(e.requestId, e.request.url);
  });
  session.on('Network.requestWillBeSentExtraInfo', (e) => sent.push(e));
  return (url) => {
    for (const e of sent) {
      if (urls.get(e.requestId) !== url) continue;
      const headers = Object.fromEntries(Object.entries(e.headers).map(([k, v]) => [k.toLowerCase(), v]));
      return headers;
    }
    return null;
  };
}

L.run('serve/browser/cross_origin', async (env) => {
  const browser = await openBrowser(env);
  const league = L.fixture(env);
  const server = await L.start(env, league);
  const attackerPort = await freePort();
  const attacker = await startAttacker(attackerPort);
  try {
    await attacks(env, browser, league, server, attackerPort);
  } finally {
    await attacker.close();
    await browser.close();
  }
  await L.stop(server);
});

async function attacks(env, browser, league, server, attackerPort) {
  const url = server.origin;
  // Two accounts, made over HTTP: the subject here is what the browser does, not the sign-up.
  await L.account(env, server, 'commissioner', commissioner.name, commissioner.passphrase);
  const {cookie: ownerCookie} = await L.account(env, server, 'FOX', owner.name, owner.passphrase);
  const sandbox = {window: {}};
  vm.runInNewContext(fs.readFileSync(path.join(league.state, 'site', 'free-agent-links.js'), 'utf8'),
                     sandbox);
  const [pendingKey, forgedKey] = sandbox.window.diamaxFreeAgentLinks.batters;

  // A pending move of the owner's, for the forged approval to aim at.
  const submitted = await L.submit(server, ownerCookie, {kind: 'claim', player: pendingKey, slot: 'UT'});
  if (!check(submitted.status === 303 && submitted.id,
             `a claim of ${pendingKey} is taken: 303 to its receipt, not ${submitted.status} ${
               L.textOf(submitted.body).slice(0, 200)}`)) return;
  const move = String(submitted.id);

  const victims = {owner: await signedIn(browser, url, owner),
    commissioner: await signedIn(browser, url, commissioner)};
  for (const [role, v] of Object.entries(victims)) {
    check(v.me.signed_in === true && v.me.csrf, `the ${role} is signed in in the browser`);
  }
  const forgeries = [
    {what: 'a claim', victim: victims.owner, path: '/app/move', fields: {csrf: victims.owner.me.csrf,
      version: victims.owner.me.version, kind: 'claim', player: forgedKey, slot: 'UT'}},
    {what: 'an approval', victim: victims.commissioner, path: '/app/approve', fields: {
      csrf: victims.commissioner.me.csrf, version: victims.commissioner.me.version, move}},
  ];
  const attackers = [
    {name: 'another site', origin: `http://localhost:${attackerPort}`, crossSite: true},
    {name: 'another origin of the same site', origin: `http://127.0.0.1:${attackerPort}`,
      crossSite: false},
  ];
  const movesNow = () => L.moveIds(server, ownerCookie);

  for (const from of attackers) {
    for (const forgery of forgeries) {
      const what = `${forgery.what} posted from ${from.name} (${from.origin})`;
      const bytes = L.dataBytes(league);
      const moves = await movesNow();
      const page = await watchedPage(forgery.victim.context);
      const sentHeaders = await watchPosts(page);
      const target = url + forgery.path;
      const answered = page.waitForResponse((r) => r.url() === target && r.request().method() === 'POST',
                                            {timeout: 15000});
      await page.goto(`${from.origin}/?page=forge&to=${encodeURIComponent(target)}&fields=${
        encodeURIComponent(JSON.stringify(forgery.fields))}`);
      const response = await answered.catch(() => null);
      if (check(response, `${what}: the browser sends it`)) {
        check(response.status() === 403, `${what}: refused with 403, not ${response.status()}`);
      }
      await sleep(200);
      const headers = sentHeaders(target);
      if (headers) {
        const cookieSent = /diamax_session=/.test(headers.cookie || '');
        if (from.crossSite) check(!cookieSent, `${what}: the SameSite cookie is not sent`);
        check(headers.origin === from.origin, `${what}: it carries Origin ${from.origin}, not ${headers.origin}`);
        console.log(`${what}: cookie ${cookieSent ? 'sent' : 'not sent'}, ${response && response.status()}`);
      }
      check(L.dataBytes(league).equals(bytes), `${what}: the data file is unchanged`);
      check(JSON.stringify(await movesNow()) === JSON.stringify(moves), `${what}: the owner's moves are unchanged`);
      check((await L.receipt(server, ownerCookie, move)).state === 'pending', `${what}: move ${move} is still pending`);
      await page.close();
    }

    // A script of the other origin cannot read the session's token.
    const reader = await watchedPage(victims.owner.context);
    await reader.goto(`${from.origin}/?page=read&to=${encodeURIComponent(`${url}/app/me`)}`);
    await reader.waitForFunction(() => window.outcome !== undefined, {timeout: 10000}).catch(() => {});
    const outcome = String(await reader.evaluate(() => window.outcome));
    check(outcome.startsWith('refused'), `fetch() of /app/me from ${from.name} is refused, not "${outcome.slice(0, 80)}"`);
    check(!outcome.includes(victims.owner.me.csrf), `fetch() from ${from.name} does not read the token`);
    await reader.close();
    const me = await L.get(server, '/app/me', {cookie: ownerCookie, headers: {Origin: from.origin}});
    check(!Object.keys(me.headers).some((h) => h.startsWith('access-control-')),
          `/app/me asked from ${from.name} has no CORS headers`);

    // Nor frame the server's pages.
    for (const pathname of ['/app/', '/app/queue', '/app/signin', '/index.html']) {
      const framer = await watchedPage(victims.commissioner.context);
      await framer.goto(`${from.origin}/?page=frame&to=${encodeURIComponent(url + pathname)}`,
                        {waitUntil: 'load'});
      await sleep(300);
      const child = framer.mainFrame().childFrames()[0];
      let framed = '';
      if (check(child, `the page of ${from.name} holds a frame of ${pathname}`)) {
        framed = await child.evaluate(() => location.origin + ' ' + (document.body ? document.body.innerText : ''))
            .catch((e) => `not readable: ${e.message}`);
      }
      check(!framed.startsWith(url), `${pathname} framed by ${from.name} stays empty; it shows ${
        JSON.stringify(framed.slice(0, 80))}`);
      await framer.close();
      const res = await L.get(server, pathname, {cookie: victims.commissioner.cookie});
      check(/frame-ancestors 'none'/.test(res.headers['content-security-policy'] || '') &&
            res.headers['x-frame-options'] === 'DENY',
            `${pathname} carries frame-ancestors 'none' and X-Frame-Options: DENY`);
    }
  }

  // The forged fields were good ones: sent with the server's own Origin and the victim's cookie
  // they are taken, so the refusals above came from the origin and the cookie alone.
  for (const forgery of forgeries) {
    const res = await L.post(server, forgery.path, forgery.fields, {cookie: forgery.victim.cookie});
    check(res.status === 303, `${forgery.what} with the server's Origin is taken: 303, not ${res.status} ${
      L.textOf(res.body).slice(0, 200)}`);
  }
  check((await L.receipt(server, ownerCookie, move)).state === 'approved',
        `move ${move} is approved once the commissioner's own page sends it`);
}
