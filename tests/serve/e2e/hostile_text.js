// Hostile text in every field an owner or a stranger fills (line breaks, quotes, the data file's
// separators, "=", "#", bytes 128-255, NUL, markup, a 100 KB value, %00 and broken
// percent-encoding, each sent encoded and as raw bytes): each is refused or harmless, the server
// keeps answering, and the data file ends up holding only lines that diamax reads without a new
// message and that hold no byte an owner typed beyond a player's, team's or slot's own text.
'use strict';

const L = require('./lib');
const {check} = L;

// Each turns a field's valid value into a hostile one.
const kHostile = [
  ['CR LF and a second line', (v) => `${v}\r\nrelease OWL CHECROUS K`],
  ['a line feed', (v) => `${v}\nrelease OWL CHECROUS K`],
  ['a lone CR', (v) => `${v}\rhide ADRE C`],
  ['double quotes', (v) => `"${v}"`],
  ['single quotes', (v) => `'${v}`],
  ['a blank', (v) => `${v} OF`],
  ['a comma', (v) => `${v},OF`],
  ['a colon', (v) => `${v}:OF`],
  ['a tab', (v) => `${v}\tOF`],
  ['"="', (v) => `=${v}`],
  ['"#"', (v) => `#${v}`],
  ['";"', (v) => `;${v}`],
  ['a backslash', (v) => `${v}\\`],
  ['bytes 128-255', (v) => `${v}\xe9\xff\x80\xc3\xa9`],
  ['a NUL', (v) => `${v}\0OF`],
  ['markup', (v) => `${v}<script>alert(1)</script>`],
  ['a 100 KB value', (v) => v + 'x'.repeat(100 * 1024)],
];
// Written into the body as they are: percent-encoding the server has to reject or decode.
const kRawOnly = [['%00', (v) => `${v}%00`], ['%zz', (v) => `${v}%zz`], ['a lone %', (v) => `${v}%`],
                  ['%e2%82', (v) => `${v}%e2%82`], ['%ff', (v) => `%ff${v}`], ['%0d%0a', (v) => `${v}%0d%0a=x`]];

// A form body from [name, value] pairs: values percent-encoded byte for byte, or (raw) written
// as they are; names are plain.
function body(pairs, raw) {
  const encode = (text) => Array.from(Buffer.from(text, 'latin1'), (byte) =>
    /[A-Za-z0-9_.~-]/.test(String.fromCharCode(byte)) ? String.fromCharCode(byte) : `%${byte.toString(16).padStart(2, '0')}`).join('');
  return Buffer.from(pairs.map(([name, value]) => `${name}=${raw ? value : encode(value)}`).join('&'), 'latin1');
}

// The variants of one field: every hostile value encoded and raw, and the raw-only ones.
function variants(value) {
  const out = [];
  for (const [what, make] of kHostile) {
    out.push([`${what}, encoded`, make(value), false], [`${what}, raw`, make(value), true]);
  }
  for (const [what, make] of kRawOnly) out.push([what, make(value), true]);
  return out;
}

L.run('hostile_text', async (env) => {
  const league = L.fixture(env);
  const before = L.dataBytes(league);
  const messages = L.diamaxMessages(env, league);
  const agents = L.freeAgents(env, league).filter((a) => a.pitcher && a.key !== 'p-adre-c');
  const server = await L.start(env, league);
  const boss = await L.account(env, server, 'commissioner', 'Kay Commissioner');
  const owner = await L.account(env, server, 'COM', 'Chemain Jilacktrong');
  const alive = async (what) => check((await L.get(server, '/app/signin')).status === 200, `the server answers after ${what}`);
  const noMarkup = (html, what) => check(!html.includes('<script>alert(1)'), `${what} shows the markup unescaped`);

  // /app/move: kind, player and slot of a claim of Adre C, a free pitcher.
  const valid = {kind: 'claim', player: 'p-adre-c', slot: 'P'};
  const made = [];
  for (const field of Object.keys(valid)) {
    for (const [what, value, raw] of variants(valid[field])) {
      const now = await L.me(server, owner.cookie);
      const fields = {csrf: now.csrf, version: now.version, ...valid, [field]: value};
      const res = await L.post(server, '/app/move', body(Object.entries(fields), raw), {cookie: owner.cookie});
      check(res.status < 500 && res.status !== 200, `move ${field} with ${what}: refused or recorded (${res.status})`);
      noMarkup(res.body, `the answer to move ${field} with ${what}`);
      const receipt = /\/app\/moves\/(\d+)/.exec(res.headers.location || '');
      if (res.status === 303 && receipt) made.push([`${field} with ${what}`, Number(receipt[1])]);
    }
  }
  await alive('the hostile moves');
  // What was recorded is approved, so that its line shows what would reach the file.
  for (const [what, id] of made) {
    const shown = await L.get(server, `/app/moves/${id}`, {cookie: owner.cookie});
    noMarkup(shown.body, `the receipt of ${what}`);
    await L.approve(server, boss.cookie, id);
  }

  // /app/refuse: the reason, on claims waiting in the queue.
  const reasons = variants('Not now');
  for (let i = 0; i < reasons.length && i < agents.length; ++i) {
    const [what, value, raw] = reasons[i];
    const waiting = await L.submit(server, owner.cookie, {kind: 'claim', player: agents[i].key, slot: 'P'});
    if (!check(waiting.id > 0, `a claim of ${agents[i].key} to refuse (${waiting.status})`)) continue;
    const res = await L.post(server, '/app/refuse', body([['csrf', await L.csrf(server, boss.cookie)],
                                                          ['move', String(waiting.id)], ['reason', value]], raw),
                             {cookie: boss.cookie});
    check(res.status < 500, `refuse with a reason of ${what}: no server error (${res.status})`);
    noMarkup((await L.get(server, `/app/moves/${waiting.id}`, {cookie: owner.cookie})).body, `the receipt refused with ${what}`);
  }
  noMarkup((await L.get(server, '/app/moves', {cookie: boss.cookie})).body, 'the moves page');
  await alive('the hostile reasons');

  // /app/signup: the name, the passphrase and the token, each on an invite of its own.
  const names = variants('Hostile Owner');
  for (const [field, list] of [['name', names], ['passphrase', variants('a long enough passphrase')], ['token', null]]) {
    for (const [what, value, raw] of list || variants('x')) {
      const made = L.invite(env, league, 'OWL');
      const fields = {token: made.token, name: `Owner ${what}`.slice(0, 40), passphrase: 'a long enough passphrase',
                      again: 'a long enough passphrase'};
      if (field === 'passphrase') fields.again = value;
      fields[field === 'token' ? 'token' : field] = field === 'token' ? made.token + value : value;
      const res = await L.post(server, '/app/signup', body(Object.entries(fields), raw));
      check(res.status < 500 && res.status !== 200, `sign-up ${field} with ${what}: refused or made (${res.status})`);
      if (field === 'token') check(res.status !== 303, `sign-up with a token of ${what} is refused (${res.status})`);
      noMarkup(res.body, `the answer to sign-up ${field} with ${what}`);
    }
  }
  const accounts = await L.get(server, '/app/accounts', {cookie: boss.cookie});
  check(accounts.status === 200, `the accounts page after the hostile sign-ups (${accounts.status})`);
  noMarkup(accounts.body, 'the accounts page');
  await alive('the hostile sign-ups');

  // /app/signin: the name and the passphrase (the audit log keeps the names tried).
  for (const field of ['name', 'passphrase']) {
    for (const [what, value, raw] of variants(field === 'name' ? 'Chemain Jilacktrong' : 'Chemain Jilacktrong passphrase')) {
      const fields = {name: 'Chemain Jilacktrong', passphrase: 'Chemain Jilacktrong passphrase', [field]: value};
      const res = await L.post(server, '/app/signin', body(Object.entries(fields), raw));
      check([400, 401, 413, 429].includes(res.status), `sign-in ${field} with ${what}: refused (${res.status})`);
      noMarkup(res.body, `the answer to sign-in ${field} with ${what}`);
    }
  }
  const audit = await L.get(server, '/app/audit', {cookie: boss.cookie});
  check(audit.status === 200, `the audit log after the hostile sign-ins (${audit.status})`);
  noMarkup(audit.body, 'the audit log');
  await alive('the hostile sign-ins');
  await L.stop(server);

  // The data file: the old bytes, then only well-formed lines of the league's own texts.
  const lines = L.linesAfter(league, before);
  check(lines !== null, 'the data file still begins with its old bytes');
  for (const line of lines || []) {
    check(/^(claim|release|reserve|activate|move) COM [A-Za-z0-9. ]+$/.test(line), `an appended line holds only the league's texts: ${JSON.stringify(line)}`);
  }
  check((lines || []).length <= 1, `at most the one claim of Adre C is appended: ${JSON.stringify(lines)}`);
  const after = L.diamaxMessages(env, league);
  check(after === messages, `diamax reads the data file without a new message:\n${after}`);
});
