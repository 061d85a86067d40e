// SIGKILL of the server at random moments of an approval, 100 times, on a small league, the
// server restarted each time on the same folder: the data file is always whole (its old bytes,
// or them and the move's line and a line feed), diamax reads it without a new message, and the
// database agrees with it (a move shown approved is in the file, a line in the file is an
// approved move's).
'use strict';

const L = require('./lib');
const {check} = L;

const kRuns = 100;

L.run('kill_approvals', async (env) => {
  const league = L.fixture(env, {generated: [2, 240, 2]});
  const messages = L.diamaxMessages(env, league);
  const agents = L.freeAgents(env, league);
  let server = await L.start(env, league);
  const boss = await L.account(env, server, 'commissioner', 'kay.commissioner');
  const owner = await L.account(env, server, 'COM', 'some-owner');
  let next = 0;
  let pending = 0;  // the move whose approval is under way, until it is approved
  const seen = new Map();  // move -> its line, once shown
  let appended = 0;
  let spoilt = 0;
  let slowest = 0;
  const begun = Date.now();

  for (let run = 0; run < kRuns && spoilt === 0; ++run) {
    if (!pending) {
      // A generated league may hold a pitcher and a batter of the same names, whom no data-file
      // line tells apart: the server refuses their claims (422), and the next free agent is taken.
      let res;
      let agent;
      do {
        agent = agents[next++];
        res = await L.submit(server, owner.cookie, {kind: 'claim', player: agent.key, slot: agent.pitcher ? 'P' : 'UT'});
      } while (res.status === 422 && next < agents.length);
      if (!check(res.id > 0, `run ${run}: the claim of ${agent.key} is recorded (${res.status})`)) break;
      pending = res.id;
    }
    const before = L.dataBytes(league);
    // The first runs approve without a kill, to time an approval; then the kill comes at a
    // moment up to a little past that time.
    const started = Date.now();
    const approval = L.approve(server, boss.cookie, pending).catch(() => null);
    if (run < 3) {
      await approval;
      slowest = Math.max(slowest, Date.now() - started);
    } else {
      await L.sleep(Math.random() * Math.max(2, slowest * 1.3));
      await L.kill(server);
      await approval;
      server = await L.start(env, league);
    }

    const now = L.dataBytes(league);
    const shown = await L.receipt(server, boss.cookie, pending);
    const grown = now.length > before.length && now.subarray(0, before.length).equals(before);
    const added = grown ? now.subarray(before.length).toString('latin1') : '';
    const whole = now.equals(before) || (grown && /^[^\n]+\n$/.test(added));
    if (!check(whole, `run ${run}: the data file is its old bytes or them and one line (${JSON.stringify(added || now.length)})`)) ++spoilt;
    const line = added.replace(/\n$/, '');
    if (line) {
      check(shown.state === 'approved', `run ${run}: the line in the file belongs to an approved move (${shown.state}: ${line})`);
      check(shown.text.includes(line), `run ${run}: it is move ${pending}'s line (${shown.text})`);
      check(![...seen.values()].includes(line), `run ${run}: a line appended twice: ${line}`);
      seen.set(pending, line);
    } else {
      check(shown.state !== 'approved', `run ${run}: move ${pending} is shown approved but its line is not in the file`);
    }
    if (run % 10 === 0 || line) {
      const read = L.diamaxMessages(env, league);
      if (!check(read === messages, `run ${run}: diamax reads the file without a new message:\n${read}`)) ++spoilt;
    }
    if (shown.state === 'approved') ++appended;
    if (shown.state === 'approved' || shown.state === 'refused') pending = 0;
  }
  console.log(`${kRuns} kills: ${appended} approvals done, an approval takes up to ${slowest} ms, ` +
              `${Math.round((Date.now() - begun) / 1000)} s in all`);
  // Every move shown approved is in the file, once.
  for (const [id, line] of seen) {
    const count = L.dataBytes(league).toString('latin1').split('\n').filter((l) => l === line).length;
    check(count === 1, `move ${id}'s line is in the file once (${count})`);
  }
  check(appended > 3, `some approvals were done between the kills (${appended})`);
  await L.stop(server);
});
