// A full disk under the data file: the approval is refused, the file stays byte for byte as it
// was and the move still waits; with room again, the same approval goes through. The data file
// the server appends to (the last one named) sits in a small tmpfs mounted for the check, so it
// needs root; elsewhere it is skipped.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const L = require('./lib');
const {check} = L;

L.run('full_disk', async (env) => {
  if (!process.getuid || process.getuid() !== 0) L.skip('mounting a small file system needs root');
  const league = L.fixture(env, {generated: [2, 120, 2]});
  const disk = path.join(league.dir, 'disk');
  fs.mkdirSync(disk);
  childProcess.execFileSync('mount', ['-t', 'tmpfs', '-o', 'size=64k,mode=0755', 'tmpfs', disk]);
  try {
    // The moves file fills its last page exactly, so that any appended byte needs a new one.
    const moves = path.join(disk, 'moves.dat');
    const note = '# moves made through the server\n';
    let text = '';
    while (text.length + note.length <= 4096 - 2) text += note;
    text += '#'.repeat(4096 - text.length - 1) + '\n';
    fs.writeFileSync(moves, text);
    league.files.push('disk/moves.dat');
    const messages = L.diamaxMessages(env, league);
    const agents = L.freeAgents(env, league);

    const server = await L.start(env, league);
    const boss = await L.account(env, server, 'commissioner', 'kay.commissioner');
    const owner = await L.account(env, server, 'COM', 'some-owner');
    const agent = agents.find((a) => a.pitcher);
    const claim = await L.submit(server, owner.cookie, {kind: 'claim', player: agent.key, slot: 'P'});
    check(claim.id > 0, `the claim waits (${claim.status})`);

    // Fill what is left of the file system.
    const filler = path.join(disk, 'filler');
    const fd = fs.openSync(filler, 'w');
    const block = Buffer.alloc(4096, 0x66);
    try {
      for (;;) fs.writeSync(fd, block);
    } catch (error) {
      check(error.code === 'ENOSPC', `the file system fills up (${error.code})`);
    }
    try {
      for (;;) fs.writeSync(fd, block, 0, 1);
    } catch (_) {
      // not a byte more
    }
    fs.closeSync(fd);

    const before = fs.readFileSync(moves);
    const res = await L.approve(server, boss.cookie, claim.id);
    check(fs.readFileSync(moves).equals(before), 'on a full disk the data file stays byte for byte as it was');
    const shown = await L.receipt(server, boss.cookie, claim.id);
    check(shown.state === 'pending', `the move still waits (${shown.state}; the approval answered ${res.status})`);
    check((await L.pendingIds(server, boss.cookie)).includes(claim.id), 'the queue still holds it');
    check((await L.get(server, '/app/signin')).status === 200, 'the server answers after the failed approval');

    fs.rmSync(filler);
    await L.approve(server, boss.cookie, claim.id);
    const now = fs.readFileSync(moves);
    const added = now.subarray(before.length).toString('latin1');
    check(now.subarray(0, before.length).equals(before) && /^claim COM [^\n]+\n$/.test(added),
          `with room again the approval appends its line: ${JSON.stringify(added)}`);
    check((await L.receipt(server, boss.cookie, claim.id)).state === 'approved', 'the move is approved');
    check(L.diamaxMessages(env, league) === messages, 'diamax reads the files without a new message');
    await L.stop(server);
  } finally {
    childProcess.execFileSync('umount', ['-l', disk]);
  }
});
