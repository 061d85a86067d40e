// Twenty owners submitting while the commissioner approves: every approved line is in the data
// file exactly once, in the order of approval the audit log shows; approvals sent at once with
// one version take one move and leave the rest pending; and of two claims of one free agent the
// first approved gets him while the second is refused with the engine's message.
'use strict';

const L = require('./lib');
const {check} = L;

const kTeams = ['COM', 'OWL', 'FOX', 'HOR', 'BAD', 'HER', 'LYN', 'WOL', 'BIS', 'OTT', 'FAL', 'MOL'];

L.run('concurrent_owners', async (env) => {
  const league = L.fixture(env);
  const before = L.dataBytes(league);
  const messages = L.diamaxMessages(env, league);
  const agents = L.freeAgents(env, league);
  const server = await L.start(env, league);
  const boss = await L.account(env, server, 'commissioner', 'Kay Commissioner');
  const owners = [];
  for (let i = 0; i < 20; ++i) owners.push(await L.account(env, server, kTeams[i % kTeams.length], `Owner Number ${i + 1}`));
  check(agents.length >= 42, `the sample has enough free agents (${agents.length})`);
  const slotOf = (agent) => (agent.pitcher ? 'P' : 'UT');

  // Two claims by each owner, sent all at once; a claim refused because an approval changed
  // the league meanwhile is sent again with the new version.
  const submitted = [];
  let submitting = true;
  const submissions = Promise.all(owners.map(async (owner, i) => {
    for (const agent of [agents[2 * i], agents[2 * i + 1]]) {
      for (let tries = 0; tries < 30; ++tries) {
        const res = await L.submit(server, owner.cookie, {kind: 'claim', player: agent.key, slot: slotOf(agent)});
        if (res.id > 0) {
          submitted.push({id: res.id, owner, agent});
          break;
        }
        if (!/the league changed since this page was shown/.test(L.textOf(res.body))) {
          check(false, `${owner.name}'s claim of ${agent.key}: ${res.status} ${L.textOf(res.body).slice(0, 200)}`);
          break;
        }
      }
    }
  })).then(() => { submitting = false; });

  // The commissioner meanwhile: now and then three approvals at once with one version, else
  // one at a time.
  const batches = [];
  let round = 0;
  while (submitting || (await L.pendingIds(server, boss.cookie)).length > 0) {
    const pending = await L.pendingIds(server, boss.cookie);
    if (pending.length === 0) {
      await L.sleep(50);
      continue;
    }
    if (++round % 4 === 0 && pending.length >= 3) {
      const version = (await L.me(server, boss.cookie)).version;
      const batch = pending.slice(0, 3);
      await Promise.all(batch.map((id) => L.approve(server, boss.cookie, id, version)));
      batches.push(batch);
    } else {
      await L.approve(server, boss.cookie, pending[0]);
    }
  }
  await submissions;
  check(submitted.length === 40, `every claim was recorded (${submitted.length})`);

  check(batches.length > 0, 'some approvals were sent at once');

  // The file against the moves: every approved line once, in the audit log's order.
  const lines = L.linesAfter(league, before);
  check(lines !== null, 'the data file still begins with its old bytes');
  const wanted = [];
  for (const {id} of submitted) {
    const shown = await L.receipt(server, boss.cookie, id);
    check(shown.state === 'approved', `move ${id} is approved (${shown.state})`);
    const line = (lines || []).find((l) => shown.text.includes(l));
    check(line !== undefined, `move ${id}'s line is in the data file: ${shown.text}`);
    if (line) wanted.push(line);
  }
  check(new Set(lines).size === (lines || []).length, 'no line is appended twice');
  check((lines || []).length === 40 && new Set(wanted).size === 40, `40 lines for 40 approved moves (${(lines || []).length})`);
  const order = await L.approvedInAudit(server, boss.cookie, lines || []);
  check(JSON.stringify(order) === JSON.stringify(lines), `the file's order is the audit log's order of approvals:\n${order.join('\n')}\n--\n${(lines || []).join('\n')}`);

  // A batch of approvals sent at once with one version: one is taken, the others refused.
  const three = [];
  for (const [i, agent] of agents.slice(40, 43).entries()) {
    three.push((await L.submit(server, owners[i].cookie, {kind: 'claim', player: agent.key, slot: slotOf(agent)})).id);
  }
  const version = (await L.me(server, boss.cookie)).version;
  const answers = await Promise.all(three.map((id) => L.approve(server, boss.cookie, id, version)));
  const states = [];
  for (const id of three) states.push((await L.receipt(server, boss.cookie, id)).state);
  check(states.filter((s) => s === 'approved').length === 1 && states.filter((s) => s === 'pending').length === 2,
        `three approvals with one version: one approved, two pending (${states})`);
  for (const [i, res] of answers.entries()) {
    if (states[i] !== 'pending') continue;
    check(/the league changed since this page was shown/.test(await L.answerText(server, boss.cookie, res)),
          `an approval not taken says the league changed (${res.status} ${L.textOf(res.body).slice(0, 200)})`);
  }
  for (const id of three) if ((await L.receipt(server, boss.cookie, id)).state === 'pending') await L.approve(server, boss.cookie, id);

  // Two claims of one free agent.
  const target = agents[43];
  const first = await L.submit(server, owners[0].cookie, {kind: 'claim', player: target.key, slot: slotOf(target)});
  const second = await L.submit(server, owners[1].cookie, {kind: 'claim', player: target.key, slot: slotOf(target)});
  check(first.id > 0 && second.id > 0, `both claims of ${target.key} wait for approval (${first.status}, ${second.status})`);
  const mark = L.dataBytes(league);
  await L.approve(server, boss.cookie, first.id);
  const refused = await L.approve(server, boss.cookie, second.id);
  const added = L.linesAfter(league, mark) || [];
  check(added.length === 1 && added[0].startsWith(`claim ${owners[0].team} `), `only the first claim is appended: ${added}`);
  const secondShown = await L.receipt(server, boss.cookie, second.id);
  check(secondShown.state !== 'approved', `the second claim is not approved (${secondShown.state})`);
  check((await L.answerText(server, boss.cookie, refused) + ' ' + secondShown.text).includes('Claim - Player not free agent:'),
        `the second claim is refused with the engine's message: ${L.textOf(refused.body).slice(0, 200)} / ${secondShown.text}`);

  const after = L.diamaxMessages(env, league);
  check(after === messages, `diamax reads the data file without a new message:\n${after}`);
  await L.stop(server);
});
