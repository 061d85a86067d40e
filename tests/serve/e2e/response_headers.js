// The headers every response carries (a page, a static file, a 404, a 403, a 401, a 413): the
// content security policy with frame-ancestors 'none' and no inline code, nosniff,
// Referrer-Policy same-origin, X-Frame-Options DENY; the pages of /app/ not stored, and none of
// them with an inline script.
'use strict';

const L = require('./lib');
const {check} = L;

L.run('response_headers', async (env) => {
  const league = L.fixture(env);
  const server = await L.start(env, league);
  const boss = await L.account(env, server, 'commissioner', 'Kay Commissioner');
  const owner = await L.account(env, server, 'COM', 'Chemain Jilacktrong');
  const claim = await L.submit(server, owner.cookie, {kind: 'claim', player: 'p-abant-g', slot: 'P'});
  check(claim.id > 0, `a claim to show (${claim.status})`);

  const pages = [
    ['/app/signin', ''],
    [`/app/signup?token=${L.invite(env, league, 'OWL').token}`, ''],
    ['/app/', owner.cookie],
    ['/app/move?kind=claim&player=p-adre-c&slot=P', owner.cookie],
    ['/app/moves', owner.cookie],
    [`/app/moves/${claim.id}`, owner.cookie],
    ['/app/audit', owner.cookie],
    ['/app/', boss.cookie],
    ['/app/queue', boss.cookie],
    ['/app/accounts', boss.cookie],
    ['/app/moves', boss.cookie],
    ['/app/audit', boss.cookie],
  ];
  const assets = new Set();
  for (const [target, cookie] of pages) {
    const res = await L.get(server, target, {cookie});
    const who = cookie === owner.cookie ? 'the owner' : cookie ? 'the commissioner' : 'nobody';
    check(res.status === 200, `GET ${target} as ${who}: 200 (${res.status})`);
    check(L.headerProblems(res, true).length === 0, `GET ${target}: ${L.headerProblems(res, true).join('; ')}`);
    check(L.inlineScripts(res.body).length === 0, `GET ${target} has inline scripts: ${L.inlineScripts(res.body)}`);
    check(!/<[a-z][^>]*\son[a-z]+\s*=[^>]*>/i.test(res.body),
          `GET ${target} has an event handler attribute`);
    for (const link of res.body.matchAll(/(?:src|href)="(\/app\/static\/[^"?#]+)/g)) assets.add(link[1]);
  }
  const mine = await L.get(server, '/app/me', {cookie: owner.cookie});
  check(/^application\/json/.test(mine.headers['content-type'] || ''), `/app/me is JSON (${mine.headers['content-type']})`);
  check(L.headerProblems(mine, true).length === 0, `/app/me: ${L.headerProblems(mine, true).join('; ')}`);

  // The site's own pages run under the same policy: an inline script there would not run.
  for (const target of ['/', '/index.html']) {
    const res = await L.get(server, target);
    check(res.status === 200, `GET ${target}: 200 (${res.status})`);
    check(L.headerProblems(res).length === 0, `GET ${target}: ${L.headerProblems(res).join('; ')}`);
    check(L.inlineScripts(res.body).length === 0, `GET ${target} has inline scripts: ${L.inlineScripts(res.body)}`);
  }
  check(assets.size > 0, "the pages of /app/ link the server's own style sheet or scripts");
  for (const asset of assets) {
    const res = await L.get(server, asset);
    check(res.status === 200, `GET ${asset}: 200 (${res.status})`);
    check(L.headerProblems(res).length === 0, `GET ${asset}: ${L.headerProblems(res).join('; ')}`);
  }

  const errors = [
    ['a 404 of the site', () => L.get(server, '/no-such-page.html'), 404],
    ['a 404 of /app/', () => L.get(server, '/app/no-such-page'), 404],
    ['a 403', () => L.post(server, '/app/move', {kind: 'claim', player: 'p-abant-g', slot: 'P'}, {cookie: owner.cookie}), 403],
    ['a 401', () => L.signIn(server, 'Nobody Atall', 'whatever it is'), 401],
    ['a 413', () => L.post(server, '/app/signin', {name: 'x', passphrase: 'y'.repeat(70 * 1024)}), 413],
  ];
  for (const [what, send, status] of errors) {
    const res = await send();
    check(res.status === status, `${what}: ${status} (${res.status})`);
    check(L.headerProblems(res).length === 0, `${what}: ${L.headerProblems(res).join('; ')}`);
  }
  await L.stop(server);
});
