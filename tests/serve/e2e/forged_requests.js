// Requests a signed-in member's browser could be made to send, or that a member sends past his
// rights: each POST without the session's token or from another origin is refused with 403, a
// GET changes nothing, an owner acts on his own team only, and the commissioner's actions and
// another team's receipts are closed to him. Nothing of the league or the queue changes.
'use strict';

const L = require('./lib');
const {check} = L;

L.run('forged_requests', async (env) => {
  const league = L.fixture(env);
  const server = await L.start(env, league);
  const boss = await L.account(env, server, 'commissioner', 'Kay Commissioner');
  const comets = await L.account(env, server, 'COM', 'Chemain Jilacktrong');
  const owls = await L.account(env, server, 'OWL', 'Tadoun Grareno');

  // A move waiting for approval: the forged approvals aim at it.
  const waiting = await L.submit(server, comets.cookie, {kind: 'claim', player: 'p-abant-g', slot: 'P'});
  check(waiting.status === 303 && waiting.id > 0, `an owner's claim is recorded (${waiting.status})`);
  const snapshot = async () => ({
    bytes: L.dataBytes(league),
    ids: JSON.stringify(await L.moveIds(server, boss.cookie)),
    pending: JSON.stringify(await L.pendingIds(server, boss.cookie)),
  });
  const unchanged = async (base, what) => {
    const now = await snapshot();
    check(now.bytes.equals(base.bytes), `${what}: the data file is unchanged`);
    check(now.ids === base.ids, `${what}: the moves are unchanged (${base.ids} -> ${now.ids})`);
    check(now.pending === base.pending, `${what}: the queue is unchanged (${base.pending} -> ${now.pending})`);
  };
  const base = await snapshot();
  check(base.pending === JSON.stringify([waiting.id]), `the queue holds the claim: ${base.pending}`);

  const comet = await L.me(server, comets.cookie);
  const owl = await L.me(server, owls.cookie);
  const chief = await L.me(server, boss.cookie);
  const claim = {version: comet.version, kind: 'claim', player: 'p-adre-c', slot: 'P'};
  const approval = {version: chief.version, move: String(waiting.id)};
  // Each forgery of a claim by COM's owner and of an approval by the commissioner.
  const forgeries = [
    {what: 'no csrf', claim: [claim, {cookie: comets.cookie}], approval: [approval, {cookie: boss.cookie}]},
    {what: "another session's csrf", claim: [{...claim, csrf: owl.csrf}, {cookie: comets.cookie}],
     approval: [{...approval, csrf: comet.csrf}, {cookie: boss.cookie}]},
    {what: 'an empty csrf', claim: [{...claim, csrf: ''}, {cookie: comets.cookie}],
     approval: [{...approval, csrf: ''}, {cookie: boss.cookie}]},
    {what: 'Origin http://evil.example', claim: [{...claim, csrf: comet.csrf}, {cookie: comets.cookie, origin: 'http://evil.example'}],
     approval: [{...approval, csrf: chief.csrf}, {cookie: boss.cookie, origin: 'http://evil.example'}]},
    {what: 'Origin http://127.0.0.1:1', claim: [{...claim, csrf: comet.csrf}, {cookie: comets.cookie, origin: 'http://127.0.0.1:1'}],
     approval: [{...approval, csrf: chief.csrf}, {cookie: boss.cookie, origin: 'http://127.0.0.1:1'}]},
    {what: 'Origin null', claim: [{...claim, csrf: comet.csrf}, {cookie: comets.cookie, origin: 'null'}],
     approval: [{...approval, csrf: chief.csrf}, {cookie: boss.cookie, origin: 'null'}]},
    {what: 'no Origin and no Referer', claim: [{...claim, csrf: comet.csrf}, {cookie: comets.cookie, origin: null}],
     approval: [{...approval, csrf: chief.csrf}, {cookie: boss.cookie, origin: null}]},
    {what: 'no Origin and a foreign Referer',
     claim: [{...claim, csrf: comet.csrf}, {cookie: comets.cookie, origin: null, referer: 'http://evil.example/app/'}],
     approval: [{...approval, csrf: chief.csrf}, {cookie: boss.cookie, origin: null, referer: 'http://evil.example/app/'}]},
    {what: 'no session', claim: [{...claim, csrf: comet.csrf}, {}], approval: [{...approval, csrf: chief.csrf}, {}]},
    {what: 'a made-up session', claim: [{...claim, csrf: comet.csrf}, {cookie: 'diamax_session=' + 'A'.repeat(43)}],
     approval: [{...approval, csrf: chief.csrf}, {cookie: 'diamax_session=' + 'A'.repeat(43)}]},
  ];
  for (const forgery of forgeries) {
    const claimed = await L.post(server, '/app/move', ...forgery.claim);
    check(claimed.status === 403, `a claim with ${forgery.what}: 403 (${claimed.status})`);
    const approved = await L.post(server, '/app/approve', ...forgery.approval);
    check(approved.status === 403, `an approval with ${forgery.what}: 403 (${approved.status})`);
    check(L.headerProblems(approved).length === 0, `the 403 has the security headers: ${L.headerProblems(approved)}`);
  }
  await unchanged(base, 'after the forged POSTs');

  // The same changes asked for by GET.
  const accountOfOwls = await L.accountId(server, boss.cookie, 'Tadoun Grareno');
  check(accountOfOwls > 0, "the accounts page offers to revoke the Owls' owner");
  const query = (fields) => new URLSearchParams(fields).toString();
  const gets = [
    [`/app/approve?${query({csrf: chief.csrf, version: chief.version, move: waiting.id})}`, boss.cookie],
    [`/app/refuse?${query({csrf: chief.csrf, move: waiting.id, reason: 'no'})}`, boss.cookie],
    [`/app/revoke?${query({csrf: chief.csrf, account: accountOfOwls})}`, boss.cookie],
    [`/app/settings?${query({csrf: chief.csrf, auto: '1', day: '1', time: '12:00'})}`, boss.cookie],
    [`/app/signout?${query({csrf: comet.csrf})}`, comets.cookie],
    [`/app/move?${query({...claim, csrf: comet.csrf})}`, comets.cookie],
    [`/app/passphrase?${query({csrf: comet.csrf, old: comets.passphrase, new: 'a new passphrase', again: 'a new passphrase'})}`,
     comets.cookie],
  ];
  for (const [target, cookie] of gets) {
    const res = await L.get(server, target, {cookie});
    check(res.status < 500, `GET ${target.split('?')[0]}: no server error (${res.status})`);
  }
  await unchanged(base, 'after the GETs');
  check((await L.me(server, comets.cookie)).signed_in, 'GET /app/signout leaves the session alive');
  check((await L.me(server, owls.cookie)).signed_in, 'GET /app/revoke leaves the account alive');
  check((await L.signIn(server, comets.name, comets.passphrase)).status === 303,
        'GET /app/passphrase leaves the passphrase as it was');

  // An owner naming another team: his own team is the one that acts, or he is refused.
  const asOwls = await L.post(server, '/app/move', {csrf: comet.csrf, version: comet.version, team: 'OWL',
                                                     kind: 'release', player: 'b-checrous-k', slot: ''},
                              {cookie: comets.cookie});
  check(asOwls.status === 403 || asOwls.status === 422,
        `COM's owner releasing OWL's catcher with team=OWL is refused (${asOwls.status})`);
  const claimAs = await L.post(server, '/app/move', {...claim, csrf: comet.csrf, team: 'OWL'},
                               {cookie: comets.cookie});
  const made = /\/app\/moves\/(\d+)/.exec(claimAs.headers.location || '');
  if (made) {
    const shown = await L.receipt(server, comets.cookie, Number(made[1]));
    check(/\bclaim COM Adre C P\b/.test(shown.text), `a claim with team=OWL is COM's: ${shown.text}`);
    const before = L.dataBytes(league);
    await L.approve(server, boss.cookie, Number(made[1]));
    const lines = L.linesAfter(league, before) || [];
    check(lines.length === 1 && lines[0].startsWith('claim COM '), `the approved line is COM's: ${lines}`);
  } else {
    check(claimAs.status === 403, `a claim with team=OWL is refused (${claimAs.status})`);
  }
  check(!L.dataBytes(league).toString('latin1').split('\n').some((l) => /^(release|claim) OWL (CHECROUS|Checrous|Adre)/i.test(l)),
        "the Owls' roster is untouched");
  const afterOwn = await snapshot();

  // The commissioner's actions, asked by an owner with his own valid token.
  const asOwner = [
    ['/app/approve', {csrf: comet.csrf, version: comet.version, move: String(waiting.id)}],
    ['/app/refuse', {csrf: comet.csrf, move: String(waiting.id), reason: 'mine'}],
    ['/app/revoke', {csrf: comet.csrf, account: String(accountOfOwls)}],
    ['/app/invite', {csrf: comet.csrf, team: 'COM'}],
    ['/app/settings', {csrf: comet.csrf, auto: '1', day: '1', time: '12:00'}],
  ];
  for (const [target, fields] of asOwner) {
    const res = await L.post(server, target, fields, {cookie: comets.cookie});
    check(res.status === 403, `an owner's POST ${target}: 403 (${res.status})`);
    check(!res.body.includes('/app/signup?token='), `an owner's POST ${target} shows no sign-up address`);
  }
  for (const target of ['/app/queue', '/app/accounts']) {
    const res = await L.get(server, target, {cookie: comets.cookie});
    check(res.status === 403 || (res.status === 303 && !res.body.includes('/app/revoke')),
          `an owner's GET ${target} is closed to him (${res.status})`);
  }
  await unchanged(afterOwn, "after the owner's commissioner actions");
  check((await L.me(server, owls.cookie)).signed_in, "the Owls' owner is not revoked");

  // Another team's receipt.
  const foreign = await L.get(server, `/app/moves/${waiting.id}`, {cookie: owls.cookie});
  check(foreign.status === 403, `another team's receipt: 403 (${foreign.status})`);
  check(!L.textOf(foreign.body).includes('Abant'), "another team's receipt shows nothing of the move");
  check(!(await L.moveIds(server, owls.cookie)).includes(waiting.id), "another team's moves list leaves it out");

  // The control: the same claim with the token and a Referer of the server (no Origin) is taken.
  const taken = await L.post(server, '/app/move', {...claim, csrf: comet.csrf},
                             {cookie: comets.cookie, origin: null, referer: `${server.origin}/app/`});
  check(taken.status === 303 || taken.status === 422,
        `a POST with the token and the server's Referer is taken (${taken.status} ${L.textOf(taken.body).slice(0, 200)})`);
  await L.stop(server);
});
