// Signing in: an unknown name and a wrong passphrase look alike, five failures bring waits that
// end, a revoked account is shut out with its sessions, and the session cookie carries HttpOnly,
// SameSite=Strict and Path=/ (Secure only with --secure).
'use strict';

const L = require('./lib');
const {check} = L;

// The cookie's attributes as the session rules ask; `secure` whether Secure must be there.
function cookieProblems(session, secure) {
  if (!session) return ['no diamax_session cookie'];
  const problems = [];
  const has = (name) => session.attributes.some((a) => a === name || a.startsWith(name + '='));
  if (!has('httponly')) problems.push('no HttpOnly');
  if (!session.attributes.includes('samesite=strict')) problems.push('no SameSite=Strict');
  if (!session.attributes.includes('path=/')) problems.push('no Path=/');
  if (has('secure') !== secure) problems.push(secure ? 'no Secure' : 'Secure without --secure');
  if (has('domain')) problems.push('a Domain');
  return problems.map((p) => `${p} (${session.line})`);
}

L.run('sign_in', async (env) => {
  const league = L.fixture(env);
  const server = await L.start(env, league);
  const boss = await L.account(env, server, 'commissioner', 'Kay Commissioner');
  const comets = await L.account(env, server, 'COM', 'Chemain Jilacktrong', 'comets forever and ever');
  const owls = await L.account(env, server, 'OWL', 'Tadoun Grareno', 'owls in the night sky');

  const first = await L.signIn(server, comets.name, comets.passphrase);
  check(first.status === 303, `the right passphrase signs in (${first.status})`);
  check(cookieProblems(first.session, false).length === 0, `the session cookie: ${cookieProblems(first.session, false)}`);
  check(first.cookie !== comets.cookie, 'each sign-in makes a session of its own');

  // A revoked account: its sessions end and its passphrase no longer signs in.
  const owlsId = await L.accountId(server, boss.cookie, owls.name);
  const revoked = await L.post(server, '/app/revoke', {csrf: await L.csrf(server, boss.cookie), account: String(owlsId)},
                               {cookie: boss.cookie});
  check(revoked.status === 303 || revoked.status === 200, `the commissioner revokes the Owls' owner (${revoked.status})`);
  check((await L.me(server, owls.cookie)).signed_in === false, "the revoked account's session is dead");
  const stale = await L.submit(server, owls.cookie, {kind: 'claim', player: 'p-abant-g', slot: 'P', csrf: 'x'});
  check(stale.status === 403, `a POST with the revoked session: 403 (${stale.status})`);
  const shut = await L.signIn(server, owls.name, owls.passphrase);
  check(shut.status === 401 && shut.cookie === '', `a revoked account cannot sign in (${shut.status})`);

  // An unknown name and a wrong passphrase: the same answer.
  const unknown = await L.signIn(server, 'Nobody Atall', 'whatever it may be');
  const wrong = await L.signIn(server, comets.name, 'not the passphrase');
  check(unknown.status === 401 && wrong.status === 401, `both 401 (${unknown.status}, ${wrong.status})`);
  check(unknown.body === wrong.body, 'an unknown name and a wrong passphrase give the same body');
  check(L.textOf(wrong.body).includes('Wrong name or passphrase.'), 'the answer says "Wrong name or passphrase."');
  check(unknown.cookie === '' && wrong.cookie === '', 'no session for a failed sign-in');
  check(L.textOf(shut.body) === L.textOf(wrong.body), 'a revoked account gets the same answer');

  // Five failures (three so far), then waits, for a known name and an unknown one alike.
  await L.signIn(server, comets.name, 'not the passphrase either');
  await L.signIn(server, comets.name, 'still not the passphrase');
  const waits = [];
  for (const [name, passphrase] of [[comets.name, 'one more wrong'], ['Nobody Atall', 'whatever'],
                                    [comets.name, comets.passphrase]]) {
    const res = await L.signIn(server, name, passphrase);
    const wait = /Too many tries: wait (\d+) seconds?\./.exec(L.textOf(res.body));
    check(res.status === 429 && wait, `after five failures, "${name}": 429 with a wait (${res.status} ${L.textOf(res.body).slice(0, 120)})`);
    check(res.cookie === '', 'no session while waiting, even for the right passphrase');
    if (wait) waits.push(Number(wait[1]));
  }
  const wait = Math.max(...waits, 0);
  check(wait > 0 && wait <= 300, `the wait is a few seconds or minutes (${wait})`);
  await L.sleep((wait + 1) * 1000);
  const after = await L.signIn(server, comets.name, comets.passphrase);
  check(after.status === 303 && after.cookie !== '', `after the wait the right passphrase signs in (${after.status})`);
  check((await L.me(server, after.cookie)).team === 'COM', 'the new session is the owner\'s');
  await L.stop(server);

  // Behind a TLS front the cookie is Secure.
  const secureLeague = L.fixture(env);
  const secure = await L.start(env, secureLeague, ['--secure', '--url', 'https://league.example']);
  const made = L.invite(env, secureLeague, 'commissioner');
  const form = await L.get(secure, `/app/signup?token=${made.token}`);
  const signedUp = await L.post(secure, '/app/signup',
                                {...L.hiddenFields(form.body, '/app/signup'), token: made.token, name: 'Kay Commissioner',
                                 passphrase: 'behind the front door', again: 'behind the front door'},
                                {origin: 'https://league.example', cookie: L.cookiesOf(form)});
  check(signedUp.status === 303, `sign-up behind the front (${signedUp.status})`);
  check(cookieProblems(L.setCookie(signedUp), true).length === 0, `the session cookie with --secure: ${cookieProblems(L.setCookie(signedUp), true)}`);
  await L.stop(secure);
});
