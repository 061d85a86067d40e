// The way a move goes from an owner to the data file: the commissioner invites an owner, the
// owner signs up, signs in and claims a free agent, the commissioner approves, and the data file
// ends with the claim's line, which diamax reads without a new message.
'use strict';

const L = require('./lib');
const {check} = L;

L.run('main_flow', async (env) => {
  const league = L.fixture(env);
  const before = L.dataBytes(league);
  const messages = L.diamaxMessages(env, league);

  const unknown = L.invite(env, league, 'NOSUCH');
  check(unknown.status === 2 && unknown.address === '' && unknown.stderr !== '',
        `--invite of an unknown team: status 2 and a message (${unknown.status}, ${unknown.stderr})`);

  const server = await L.start(env, league);
  check(server.name === 'Notrongpol Valley Rotisserie League', `the league's name: ${server.name}`);
  const boss = await L.account(env, server, 'commissioner', 'Kay Commissioner');
  const made = L.invite(env, league, 'COM');
  check(made.status === 0 && /\/app\/signup\?token=[A-Za-z0-9_-]{43}$/.test(made.address),
        `--invite prints the sign-up address (${made.address})`);
  const form = await L.get(server, `/app/signup?token=${made.token}`);
  check(form.status === 200, `the sign-up form of a new invite: ${form.status}`);
  await L.signUp(server, made.address, 'Chemain Jilacktrong', 'comets forever and ever');
  const used = await L.get(server, `/app/signup?token=${made.token}`);
  check(used.status === 404, `the sign-up form of a used invite: 404 (${used.status})`);

  const signedIn = await L.signIn(server, 'Chemain Jilacktrong', 'comets forever and ever');
  check(signedIn.status === 303 && /\/app\/$/.test(signedIn.headers.location || ''),
        `sign-in: 303 to /app/ (${signedIn.status} ${signedIn.headers.location})`);
  const owner = signedIn.cookie;
  const mine = await L.me(server, owner);
  check(mine.signed_in === true && mine.team === 'COM' && mine.commissioner === false &&
        mine.name === 'Chemain Jilacktrong', `/app/me of the owner: ${JSON.stringify(mine)}`);
  const theirs = await L.me(server, boss.cookie);
  check(theirs.commissioner === true, `/app/me of the commissioner: ${JSON.stringify(theirs)}`);
  const nobody = await L.me(server, '');
  check(nobody.signed_in === false, `/app/me without a session: ${JSON.stringify(nobody)}`);

  // Abant G, a pitcher nobody holds after week 10, into COM's pitching slot.
  const line = 'claim COM Abant G P G. Abant';
  const shown = await L.get(server, '/app/move?kind=claim&player=p-abant-g&slot=P', {cookie: owner});
  check(shown.status === 200 && L.textOf(shown.body).includes(line),
        `the move's form shows the line "${line}" (${shown.status})`);
  const claim = await L.submit(server, owner, {kind: 'claim', player: 'p-abant-g', slot: 'P'});
  check(claim.status === 303 && claim.id > 0,
        `the claim is recorded: 303 to its receipt (${claim.status} ${claim.headers.location})`);
  check(L.dataBytes(league).equals(before), 'a pending move leaves the data file alone');
  const pending = await L.receipt(server, owner, claim.id);
  check(pending.status === 200 && pending.state === 'pending', `the receipt says pending: ${pending.text}`);
  check((await L.pendingIds(server, boss.cookie)).includes(claim.id), 'the queue holds the claim');

  const approved = await L.approve(server, boss.cookie, claim.id);
  check(approved.status === 303 && /\/app\/queue$/.test(approved.headers.location || ''),
        `approval: 303 to /app/queue (${approved.status} ${L.textOf(approved.body).slice(0, 200)})`);
  check(L.dataBytes(league).equals(Buffer.concat([before, Buffer.from(line + '\n')])),
        `the data file ends with exactly "${line}": ${JSON.stringify(L.linesAfter(league, before))}`);
  const after = L.diamaxMessages(env, league);
  check(after === messages, `diamax reads the appended line without a new message:\n${after}`);

  const done = await L.receipt(server, owner, claim.id);
  check(done.state === 'approved', `the receipt says approved: ${done.text}`);
  check(done.text.includes(line), 'the receipt shows the line');
  // The moves after week 10's declaration count from week 11.
  check(/week\D{0,30}\b11\b/i.test(done.text), `the receipt says it counts from week 11: ${done.text}`);
  check(!(await L.pendingIds(server, boss.cookie)).includes(claim.id), 'the queue no longer holds it');
  const site = await L.get(server, '/');
  check(site.status === 200 && /<html/i.test(site.body), `the site's front page is served (${site.status})`);
  await L.stop(server);
});
