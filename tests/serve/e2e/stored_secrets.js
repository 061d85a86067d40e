// What the server keeps on disk and in its log: invite tokens, session cookies and passphrases
// never as themselves in state.db or its write-ahead log, the state folder 0700 and the database
// 0600, and the audit log's addresses the connection's own, not a client's X-Forwarded-For
// (unless --front names a front).
'use strict';

const fs = require('fs');
const path = require('path');
const L = require('./lib');
const {check} = L;

// The database and its journal files as they are now.
function stored(league) {
  return ['state.db', 'state.db-wal', 'state.db-shm', 'state.db-journal']
      .map((name) => path.join(league.state, name)).filter((file) => fs.existsSync(file))
      .map((file) => ({file, bytes: fs.readFileSync(file)}));
}

function checkSecrets(league, secrets, when) {
  const files = stored(league);
  check(files.some((f) => f.file.endsWith('state.db')), `${when}: state.db exists`);
  for (const {file, bytes} of files) {
    for (const [what, secret] of secrets) {
      const asBytes = Buffer.from(secret, 'base64url');
      check(!bytes.includes(Buffer.from(secret)), `${when}: ${path.basename(file)} holds the ${what} as it is`);
      if (asBytes.length >= 16) {
        check(!bytes.includes(asBytes), `${when}: ${path.basename(file)} holds the ${what}'s bytes`);
        check(!bytes.includes(Buffer.from(asBytes.toString('hex'))), `${when}: ${path.basename(file)} holds the ${what} in hex`);
      }
    }
  }
}

L.run('stored_secrets', async (env) => {
  const league = L.fixture(env);
  const server = await L.start(env, league);
  const bossInvite = L.invite(env, league, 'commissioner');
  const bossCookie = await L.signUp(server, bossInvite.address, 'Kay Commissioner', 'the commissioner passphrase');
  const usedInvite = L.invite(env, league, 'COM');
  const ownerCookie = await L.signUp(server, usedInvite.address, 'Chemain Jilacktrong', 'comets forever and ever');
  const openInvite = L.invite(env, league, 'OWL');
  const signedIn = await L.signIn(server, 'Chemain Jilacktrong', 'comets forever and ever',
                                  {headers: {'X-Forwarded-For': '203.0.113.77'}});
  check(signedIn.status === 303, `sign-in with X-Forwarded-For (${signedIn.status})`);
  const failed = await L.signIn(server, 'Chemain Jilacktrong', 'a wrong passphrase',
                                {headers: {'X-Forwarded-For': '203.0.113.78, 203.0.113.79'}});
  check(failed.status === 401, `a failed sign-in with X-Forwarded-For: 401 (${failed.status})`);
  const value = (pair) => pair.slice(pair.indexOf('=') + 1);
  const secrets = [
    ["commissioner's invite token", bossInvite.token], ["owner's used invite token", usedInvite.token],
    ['unused invite token', openInvite.token], ["commissioner's session cookie", value(bossCookie)],
    ["owner's sign-up session cookie", value(ownerCookie)], ["owner's sign-in session cookie", value(signedIn.cookie)],
    ['passphrase', 'comets forever and ever'], ["commissioner's passphrase", 'the commissioner passphrase'],
  ];
  check(secrets.every(([, secret]) => secret), 'every token was seen');
  checkSecrets(league, secrets, 'while serving');

  const folderMode = fs.statSync(league.state).mode & 0o777;
  check(folderMode === 0o700, `.diamax-serve is 0700 (${folderMode.toString(8)})`);
  for (const {file} of stored(league)) {
    const mode = fs.statSync(file).mode & 0o777;
    const wanted = file.endsWith('state.db') ? mode === 0o600 : (mode & 0o077) === 0;
    check(wanted, `${path.basename(file)}'s mode: ${mode.toString(8)}`);
  }

  // The audit log records the connection's address.
  const audit = L.textOf((await L.get(server, '/app/audit', {cookie: bossCookie})).body);
  check(audit.includes('127.0.0.1'), 'the audit log records 127.0.0.1');
  check(!/203\.0\.113\./.test(audit), 'the audit log records a client\'s X-Forwarded-For without --front');
  await L.stop(server);
  checkSecrets(league, secrets, 'after stopping');

  // With --front, a request from 127.0.0.1 names its client.
  const front = await L.start(env, league, ['--front']);
  const forwarded = await L.signIn(front, 'Chemain Jilacktrong', 'comets forever and ever',
                                   {headers: {'X-Forwarded-For': '198.51.100.9'}});
  check(forwarded.status === 303, `sign-in through the front (${forwarded.status})`);
  const logged = L.textOf((await L.get(front, '/app/audit', {cookie: bossCookie})).body);
  check(logged.includes('198.51.100.9'), 'with --front the audit log records the forwarded address');
  await L.stop(front);
});
