// Moves the engine refuses, through HTTP: each answered 422 with the engine's own message, and
// neither the data file nor the moves list changes.
'use strict';

const L = require('./lib');
const {check} = L;

// OWL's owner asks; Konlont J is COM's catcher, Abant G a free pitcher.
const kCases = [
  {what: 'a claim of a rostered player', fields: {kind: 'claim', player: 'b-konlont-j', slot: 'C'},
   message: 'Claim - Player not free agent:'},
  {what: 'a release of a player not on the roster', fields: {kind: 'release', player: 'b-konlont-j'},
   message: 'Release - Player not on active roster:'},
  {what: 'a claim into a slot not in the slot table', fields: {kind: 'claim', player: 'p-abant-g', slot: 'XX'},
   message: 'Claim - Invalid slot:'},
  {what: 'a move of a player not on the roster', fields: {kind: 'move', player: 'b-konlont-j', slot: 'UT'},
   message: 'Move - Player not on active roster:'},
  {what: 'a reserve of a player not on the roster', fields: {kind: 'reserve', player: 'b-konlont-j'},
   message: 'Reserve - Player not on active roster:'},
  {what: 'an activation of a player not in reserve', fields: {kind: 'activate', player: 'b-konlont-j'},
   message: 'Activate - Player not on reserved roster:'},
];

L.run('engine_refusals', async (env) => {
  const league = L.fixture(env);
  const before = L.dataBytes(league);
  const server = await L.start(env, league);
  const boss = await L.account(env, server, 'commissioner', 'Kay Commissioner');
  const owner = await L.account(env, server, 'OWL', 'Tadoun Grareno');
  for (const {what, fields, message} of kCases) {
    const res = await L.submit(server, owner.cookie, fields);
    check(res.status === 422, `${what}: 422 (${res.status})`);
    check(L.textOf(res.body).includes(message), `${what}: the engine's "${message}" (${L.textOf(res.body).slice(0, 300)})`);
  }
  check(L.dataBytes(league).equals(before), 'the data file is as it was');
  check((await L.moveIds(server, boss.cookie)).length === 0, 'no move is recorded');
  check((await L.pendingIds(server, boss.cookie)).length === 0, 'the queue is empty');
  await L.stop(server);
});
