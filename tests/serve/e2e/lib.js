// What the end-to-end checks of diamax-serve share: a league copied into a scratch folder, the
// server started on it and stopped, accounts made through invites, requests with the session's
// cookie and token (through http, or written byte for byte on a socket), the pages' forms and
// texts read back, and the exit code ctest reads (0 passed, 1 failed, 77 skipped).
//
// Every check is run as `node CHECK.js DIAMAX_SERVE DIAMAX SOURCE_DIR [SEASON_GENERATOR]`.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');

const kSkipped = 77;

// ---------------------------------------------------------------------------------------------
// Results

let failures = 0;

/// Counts a failed check and prints what failed; returns `holds`.
function check(holds, what) {
  if (!holds) {
    console.log(`FAILED: ${what}`);
    ++failures;
  }
  return holds;
}

/// Ends the check as skipped (ctest's SKIP_RETURN_CODE) with the reason.
function skip(reason) {
  console.log(`${reason}: skipped`);
  finish();
  process.exit(kSkipped);
}

const started = new Set();  // servers still running, stopped at the end
const scratch = new Set();  // folders made here, removed at the end

// Kills the servers this check started (by their own pid) and removes its scratch folders.
function finish() {
  for (const server of started) {
    try {
      process.kill(server.pid, 'SIGKILL');
    } catch (_) {
      // already gone
    }
  }
  started.clear();
  for (const folder of scratch) cleanup({dir: folder});
}

/// The paths the check was given: {serve, diamax, source, generator}. A missing program fails
/// the check rather than skipping it.
function args() {
  const [serve, diamax, source, generator] = process.argv.slice(2);
  const env = {serve, diamax, source, generator};
  for (const [what, file] of Object.entries(env)) {
    if (what === 'generator' && file === undefined) continue;
    if (!file || !fs.existsSync(file)) {
      throw new Error(`${what} is missing (${file || 'no path given'}): build it first`);
    }
  }
  return {serve: path.resolve(serve), diamax: path.resolve(diamax), source: path.resolve(source),
          generator: generator && path.resolve(generator)};
}

/// Runs `body(env)` and exits with the status ctest reads; servers and scratch folders are
/// cleaned up whatever happens.
function run(name, body) {
  (async () => body(args()))().then(() => {
    finish();
    console.log(`${name}: ${failures === 0 ? 'passed' : 'failed'}`);
    process.exit(failures === 0 ? 0 : 1);
  }, (error) => {
    finish();
    console.log(`FAILED: ${name}: ${error && error.stack ? error.stack : error}`);
    process.exit(1);
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---------------------------------------------------------------------------------------------
// The league

/// A fresh scratch folder holding a league: the sample season of examples/ (the default), or,
/// with {generated: [teams, players, weeks]}, a season season_generator writes without weekly
/// moves. Returns {dir, files (the data files as passed to the programs), data (the last data
/// file's path), state (the server's folder)}.
function fixture(env, options = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'diamax-serve-e2e-'));
  scratch.add(dir);
  if (options.generated) {
    const [teams, players, weeks] = options.generated;
    childProcess.execFileSync(env.generator, [dir, String(teams), String(players), String(weeks),
                                              '7', '0'], {stdio: 'ignore'});
  } else {
    const examples = path.join(env.source, 'examples');
    for (const name of fs.readdirSync(examples)) {
      if (name === 'league.dat' || /\.(sta|pos)$/.test(name)) {
        fs.copyFileSync(path.join(examples, name), path.join(dir, name));
      }
    }
  }
  return {dir, files: ['league.dat'], data: path.join(dir, 'league.dat'),
          state: path.join(dir, '.diamax-serve')};
}

/// The last data file's bytes (the one the server appends to).
function dataBytes(league) { return fs.readFileSync(lastFile(league)); }

function lastFile(league) { return path.resolve(league.dir, league.files[league.files.length - 1]); }

/// What diamax writes on standard error for the league's data files (its report is dropped).
function diamaxMessages(env, league) {
  const result = childProcess.spawnSync(env.diamax, league.files,
                                        {cwd: league.dir, stdio: ['ignore', 'ignore', 'pipe']});
  return result.stderr.toString('latin1');
}

/// The key of a player's page, as the site makes it: "b-" or "p-", then each name with letters
/// in lower case, digits kept and every other byte as "_" and two hex digits.
function pageKey(last, first, pitcher) {
  const part = (text) => Array.from(Buffer.from(text, 'latin1'), (byte) => {
    const c = String.fromCharCode(byte);
    if (/[a-z0-9]/.test(c)) return c;
    if (/[A-Z]/.test(c)) return c.toLowerCase();
    return '_' + byte.toString(16).padStart(2, '0');
  }).join('');
  return (pitcher ? 'p-' : 'b-') + part(last) + '-' + part(first);
}

/// The free agents of the league as diamax lists them now: [{last, first, pitcher, key}], each
/// once, only those whose names are plain letters short enough not to be cut in the list.
function freeAgents(env, league) {
  const list = path.join(league.dir, 'free-agents.txt');
  childProcess.spawnSync(env.diamax, ['-f', list, ...league.files],
                         {cwd: league.dir, stdio: 'ignore'});
  const agents = new Map();
  let pitchers = false;
  for (const line of fs.readFileSync(list, 'latin1').split('\n')) {
    if (/^[A-Z][a-z]/.test(line) && !line.includes(',')) pitchers = line.trim() === 'Pitcher';
    const named = /^([A-Za-z]+), ([A-Za-z]+) /.exec(line);
    if (!named || named[0].length > 14) continue;
    const key = pageKey(named[1], named[2], pitchers);
    if (!agents.has(key)) agents.set(key, {last: named[1], first: named[2], pitcher: pitchers, key});
  }
  fs.rmSync(list);
  return [...agents.values()];
}

/// Removes the scratch folder `league.dir` (only a folder fixture() made).
function cleanup(league) {
  if (!scratch.has(league.dir)) return;
  fs.rmSync(league.dir, {recursive: true, force: true, maxRetries: 5});
  scratch.delete(league.dir);
}

// ---------------------------------------------------------------------------------------------
// The server

/// A port nothing listens on now.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

/// Starts diamax-serve on the league (in its folder) on a free port, with `extra` options before
/// the data files, and waits for its "serving ... at URL" line. Returns {child, pid, port, url,
/// origin, host (the URL's, for the Host header), league, stdout(), stderr()}.
async function start(env, league, extra = []) {
  const port = await freePort();
  const child = childProcess.spawn(env.serve, ['-p', String(port), ...extra, ...league.files],
                                   {cwd: league.dir, stdio: ['ignore', 'pipe', 'pipe']});
  let out = '';
  let err = '';
  child.stdout.on('data', (chunk) => { out += chunk.toString('latin1'); });
  child.stderr.on('data', (chunk) => { err += chunk.toString('latin1'); });
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({code, signal})));
  const server = {child, pid: child.pid, port, league, exited, stdout: () => out, stderr: () => err};
  started.add(server);
  const deadline = Date.now() + 60000;
  for (;;) {
    const serving = /diamax-serve: serving (.*) at (\S+)/.exec(out);
    if (serving) {
      server.name = serving[1];
      server.url = serving[2];
      server.origin = new URL(serving[2]).origin;
      server.host = new URL(serving[2]).host;  // what the Host header names
      return server;
    }
    const ended = await Promise.race([exited, sleep(20)]);
    if (ended || Date.now() > deadline) {
      throw new Error(`diamax-serve did not start (${ended ? JSON.stringify(ended) : 'timeout'}):` +
                      ` ${out}${err}`);
    }
  }
}

/// Stops the server with SIGTERM and checks that it ends with status 0 after printing
/// "diamax-serve: stopped". Returns {code, signal}.
async function stop(server) {
  const asked = Date.now();
  process.kill(server.pid, 'SIGTERM');
  const ended = await Promise.race([server.exited, sleep(20000).then(() => null)]);
  started.delete(server);
  if (Date.now() - asked > 2000) console.log(`the server took ${Date.now() - asked} ms to stop`);
  if (!check(ended !== null, 'the server ends within 20 s of SIGTERM')) {
    process.kill(server.pid, 'SIGKILL');
    return server.exited;
  }
  check(ended.code === 0 && ended.signal === null,
        `the server ends with status 0 on SIGTERM (${JSON.stringify(ended)}): ${server.stderr()}`);
  check(/diamax-serve: stopped/.test(server.stdout()), 'the server prints "diamax-serve: stopped"');
  return ended;
}

/// Kills the server with SIGKILL and waits for it to end.
async function kill(server) {
  process.kill(server.pid, 'SIGKILL');
  started.delete(server);
  return server.exited;
}

/// The server's resident memory in KiB, from /proc/PID/status.
function rss(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/^VmRSS:\s+(\d+)/m.exec(status)[1]);
}

/// Runs `diamax-serve --invite TEAM` on the league; returns {status, address, token, stderr}.
function invite(env, league, team) {
  const result = childProcess.spawnSync(env.serve, ['--invite', team, ...league.files],
                                        {cwd: league.dir});
  const out = result.stdout.toString();
  const address = (/\S+\/app\/signup\?token=\S+/.exec(out) || [''])[0];
  const token = address ? new URL(address).searchParams.get('token') : '';
  return {status: result.status, address, token, stderr: result.stderr.toString()};
}

// ---------------------------------------------------------------------------------------------
// Requests

/// One request on a connection of its own: {method, path, headers, body}. Resolves to {status,
/// headers (names in lower case, set-cookie an array), body (text), bytes (Buffer)}.
function request(server, {method = 'GET', path: target = '/', headers = {}, body, agent}) {
  return new Promise((resolve, reject) => {
    // A server that answers before the body is all sent (413) may reset the connection: the
    // answer read so far is the answer.
    let answer = null;
    const chunks = [];
    const settle = () => {
      const bytes = Buffer.concat(chunks);
      resolve({status: answer.statusCode, headers: answer.headers, bytes, body: bytes.toString('utf8')});
    };
    const sent = http.request({host: '127.0.0.1', port: server.port, method, path: target,
                               headers: {Host: server.host, ...headers}, agent: agent || false}, (res) => {
      answer = res;
      res.on('data', (chunk) => chunks.push(chunk));
      res.on('end', settle);
      res.on('error', settle);
    });
    sent.on('error', (error) => (answer ? settle() : reject(error)));
    sent.setTimeout(60000, () => sent.destroy(new Error(`no answer to ${method} ${target}`)));
    if (body !== undefined) sent.write(body);
    sent.end();
  });
}

/// GET `target` with the cookie (and more headers) given.
function get(server, target, {cookie, headers = {}, agent} = {}) {
  return request(server, {path: target, headers: {...(cookie ? {Cookie: cookie} : {}), ...headers},
                          agent});
}

/// POST a form to `target`: `fields` an object (encoded) or the body's own bytes (a string or a
/// Buffer, sent as they are). The Origin is the server's unless `origin` says another (null:
/// none); `referer` adds a Referer.
function post(server, target, fields, {cookie, origin, referer, headers = {}} = {}) {
  const body = typeof fields === 'string' || Buffer.isBuffer(fields) ?
      fields : new URLSearchParams(fields).toString();
  const sent = {'Content-Type': 'application/x-www-form-urlencoded',
                'Content-Length': Buffer.byteLength(body)};
  if (cookie) sent.Cookie = cookie;
  const from = origin === undefined ? server.origin : origin;
  if (from !== null) sent.Origin = from;
  if (referer) sent.Referer = referer;
  return request(server, {method: 'POST', path: target, headers: {...sent, ...headers}, body});
}

/// Writes `chunks` (strings or Buffers) on a connection of its own, `gap` ms apart, and reads
/// until the server closes it or `timeout` ms pass. Resolves to {bytes, text, closed, ms,
/// error}: closed tells whether the server ended the connection.
function raw(server, chunks, {gap = 0, timeout = 15000} = {}) {
  return new Promise((resolve) => {
    const begun = Date.now();
    const socket = net.connect(server.port, '127.0.0.1');
    const received = [];
    let done = false;
    let error = '';
    const end = (closed) => {
      if (done) return;
      done = true;
      clearTimeout(timer);
      socket.destroy();
      const bytes = Buffer.concat(received);
      resolve({bytes, text: bytes.toString('latin1'), closed, ms: Date.now() - begun, error});
    };
    const timer = setTimeout(() => end(false), timeout);
    socket.on('data', (chunk) => received.push(chunk));
    socket.on('end', () => end(true));
    socket.on('close', () => end(true));
    socket.on('error', (e) => { error = e.code || String(e); });
    socket.on('connect', async () => {
      for (const chunk of [].concat(chunks)) {
        if (done || socket.destroyed) break;
        socket.write(chunk);
        if (gap > 0) await sleep(gap);
      }
    });
  });
}

/// The status code of the first response in a raw answer; 0 when there is none.
function rawStatus(answer) {
  const status = /^HTTP\/1\.[01] (\d{3})/.exec(answer.text);
  return status ? Number(status[1]) : 0;
}

// ---------------------------------------------------------------------------------------------
// Cookies, forms and pages

/// The Set-Cookie of `name` in a response: {pair ("name=value"), value, attributes (lower case,
/// trimmed)}; null when absent.
function setCookie(res, name = 'diamax_session') {
  for (const line of [].concat(res.headers['set-cookie'] || [])) {
    const [pair, ...attributes] = line.split(';').map((part) => part.trim());
    if (pair.startsWith(name + '=')) {
      return {pair, value: pair.slice(name.length + 1), attributes: attributes.map((a) => a.toLowerCase()),
              line};
    }
  }
  return null;
}

// Every cookie a response sets, as "name=value" pairs joined for a Cookie header.
function cookiesOf(res) {
  return [].concat(res.headers['set-cookie'] || []).map((line) => line.split(';')[0].trim())
      .filter((pair) => !/=$/.test(pair)).join('; ');
}

const kEntities = {amp: '&', lt: '<', gt: '>', quot: '"', apos: "'", nbsp: ' '};

/// Text with its character references decoded.
function decode(text) {
  return text.replace(/&(#x[0-9a-f]+|#\d+|[a-z]+);/gi, (whole, name) => {
    if (name[0] === '#') {
      const code = name[1] === 'x' || name[1] === 'X' ? parseInt(name.slice(2), 16) : Number(name.slice(1));
      return String.fromCodePoint(code);
    }
    return kEntities[name.toLowerCase()] ?? whole;
  });
}

/// What a page shows: its text without tags, scripts and styles, references decoded, blanks
/// folded to one space.
function textOf(html) {
  return decode(html.replace(/<(script|style)\b[\s\S]*?<\/\1>/gi, ' ').replace(/<[^>]*>/g, ' '))
      .replace(/\s+/g, ' ').trim();
}

function attribute(tag, name) {
  const found = new RegExp(`\\s${name}\\s*=\\s*("([^"]*)"|'([^']*)'|([^\\s>]+))`, 'i').exec(tag);
  return found ? decode(found[2] ?? found[3] ?? found[4]) : null;
}

/// The forms of a page: [{action, method, fields (its hidden inputs by name), html}].
function forms(html) {
  const found = [];
  for (const form of html.matchAll(/<form\b[^>]*>[\s\S]*?<\/form>/gi)) {
    const open = /<form\b[^>]*>/i.exec(form[0])[0];
    const fields = {};
    for (const input of form[0].matchAll(/<input\b[^>]*>/gi)) {
      const type = (attribute(input[0], 'type') || '').toLowerCase();
      const name = attribute(input[0], 'name');
      if (type === 'hidden' && name) fields[name] = attribute(input[0], 'value') ?? '';
    }
    found.push({action: attribute(open, 'action') || '', method: (attribute(open, 'method') || 'get').toLowerCase(),
                fields, html: form[0]});
  }
  return found;
}

/// The hidden fields of the first form of `html` whose action is `action` ({} when none).
function hiddenFields(html, action) {
  const form = forms(html).find((f) => f.action.split('?')[0] === action);
  return form ? form.fields : {};
}

/// The rows of a page (its <tr> and <li> elements), each as its html and its text.
function rows(html) {
  return [...html.matchAll(/<(tr|li)\b[^>]*>[\s\S]*?<\/\1>/gi)].map((row) => ({html: row[0], text: textOf(row[0])}));
}

// ---------------------------------------------------------------------------------------------
// Accounts and sessions

/// Makes an account through a sign-up address (from invite()): the form is read, then posted
/// with the name and passphrase. Returns the session's cookie ("diamax_session=..."); throws
/// when the server does not sign the new account in.
async function signUp(server, address, name, passphrase) {
  const token = new URL(address).searchParams.get('token');
  const form = await get(server, `/app/signup?token=${encodeURIComponent(token)}`);
  if (form.status !== 200) throw new Error(`sign-up form: ${form.status} ${form.body.slice(0, 200)}`);
  const res = await post(server, '/app/signup',
                         {...hiddenFields(form.body, '/app/signup'), token, name, passphrase, again: passphrase},
                         {cookie: cookiesOf(form)});
  const cookie = setCookie(res);
  if (res.status !== 303 || !cookie) {
    throw new Error(`sign-up of ${name}: ${res.status} ${textOf(res.body).slice(0, 300)}`);
  }
  return cookie.pair;
}

/// Signs in with the form of /app/signin. Returns the response with `cookie` ("" when none was
/// set) and `session` (the Set-Cookie of the session, or null).
async function signIn(server, name, passphrase, {headers = {}} = {}) {
  const form = await get(server, '/app/signin');
  const res = await post(server, '/app/signin', {...hiddenFields(form.body, '/app/signin'), name, passphrase},
                         {cookie: cookiesOf(form), headers});
  res.session = setCookie(res);
  res.cookie = res.session && res.session.value ? res.session.pair : '';
  return res;
}

/// What /app/me says of the session: {signed_in, name, team, commissioner, csrf, version, week}.
async function me(server, cookie) {
  const res = await get(server, '/app/me', {cookie});
  if (res.status !== 200) throw new Error(`/app/me: ${res.status}`);
  return JSON.parse(res.body);
}

/// The session's csrf token.
async function csrf(server, cookie) { return (await me(server, cookie)).csrf; }

/// An invite, a sign-up and the session: {cookie, name, passphrase, team}.
async function account(env, server, team, name, passphrase = `${name} passphrase`) {
  const made = invite(env, server.league, team);
  if (made.status !== 0 || !made.address) throw new Error(`invite ${team}: ${made.status} ${made.stderr}`);
  return {cookie: await signUp(server, made.address, name, passphrase), name, passphrase, team};
}

// ---------------------------------------------------------------------------------------------
// Moves

/// Submits a move as the session's owner, with the session's csrf and the league's version
/// unless `fields` gives others. Resolves to the response with `id`, the move's number from
/// the Location of its receipt (0 when none).
async function submit(server, cookie, fields) {
  const now = await me(server, cookie);
  const res = await post(server, '/app/move', {csrf: now.csrf, version: now.version, slot: '', ...fields},
                         {cookie});
  const receipt = /\/app\/moves\/(\d+)/.exec(res.headers.location || '');
  res.id = receipt ? Number(receipt[1]) : 0;
  return res;
}

/// The commissioner approves move `id` (with the version /app/me gives now, unless given).
async function approve(server, cookie, id, version) {
  const now = await me(server, cookie);
  return post(server, '/app/approve', {csrf: now.csrf, version: version ?? now.version, move: String(id)},
              {cookie});
}

/// The commissioner refuses move `id` with `reason`.
async function refuse(server, cookie, id, reason) {
  return post(server, '/app/refuse', {csrf: await csrf(server, cookie), move: String(id), reason}, {cookie});
}

/// The number of the account named `name`, from the revoke form beside it on the commissioner's
/// accounts page; 0 when there is none.
async function accountId(server, cookie, name) {
  const res = await get(server, '/app/accounts', {cookie});
  for (const row of rows(res.body)) {
    if (!row.text.includes(name)) continue;
    const form = forms(row.html).find((f) => f.action === '/app/revoke' && f.fields.account);
    if (form) return Number(form.fields.account);
  }
  return 0;
}

/// The numbers of the moves the session's moves page links to, in order.
async function moveIds(server, cookie) {
  const res = await get(server, '/app/moves', {cookie});
  return [...new Set([...res.body.matchAll(/\/app\/moves\/(\d+)/g)].map((m) => Number(m[1])))]
      .sort((a, b) => a - b);
}

/// The numbers of the moves the commissioner's queue offers to approve.
async function pendingIds(server, cookie) {
  const res = await get(server, '/app/queue', {cookie});
  return forms(res.body).filter((f) => f.action === '/app/approve' && f.fields.move)
      .map((f) => Number(f.fields.move)).sort((a, b) => a - b);
}

/// A move's receipt as the session sees it: {status, text, state} with state the first of
/// pending, approving, approved or refused its text names ("" for none).
async function receipt(server, cookie, id) {
  const res = await get(server, `/app/moves/${id}`, {cookie});
  const text = textOf(res.body);
  const state = /\b(pending|approving|approved|refused)\b/i.exec(text);
  return {status: res.status, text, state: state ? state[1].toLowerCase() : ''};
}

/// What an answer tells the member: its text, or for a redirect the text of the page it leads to
/// (where a server shows the outcome of a form).
async function answerText(server, cookie, res) {
  if (res.status === 303 && res.headers.location) {
    const where = new URL(res.headers.location, server.origin);
    const led = await get(server, where.pathname + where.search, {cookie});
    return textOf(res.body + ' ' + led.body);
  }
  return textOf(res.body);
}

/// The lines of `lines` that the audit log shows approved, oldest first.
async function approvedInAudit(server, cookie, lines) {
  const res = await get(server, '/app/audit', {cookie});
  const order = [];
  for (const row of rows(res.body)) {
    if (!/\bapprove\b/i.test(row.text)) continue;
    const line = lines.find((candidate) => row.text.includes(candidate));
    if (line !== undefined) order.push(line);
  }
  return order.reverse();
}

/// The lines the data file holds past `before` (its bytes when a check began).
function linesAfter(league, before) {
  const now = dataBytes(league);
  if (!now.subarray(0, before.length).equals(before)) return null;
  return now.subarray(before.length).toString('latin1').split('\n').filter((line) => line !== '');
}

// ---------------------------------------------------------------------------------------------
// Response headers

const kPolicy = ["default-src 'self'", "script-src 'self'", "style-src 'self'", "img-src 'self' data:",
                 "frame-ancestors 'none'", "form-action 'self'", "base-uri 'none'"];

/// What a response lacks of the headers every response carries (and, for a page of /app/,
/// Cache-Control: no-store); [] when nothing.
function headerProblems(res, appPage = false) {
  const problems = [];
  const policy = res.headers['content-security-policy'] || '';
  const directives = policy.split(';').map((d) => d.trim().replace(/\s+/g, ' ')).filter(Boolean);
  for (const wanted of kPolicy) {
    if (!directives.includes(wanted)) problems.push(`CSP lacks "${wanted}" (${policy})`);
  }
  if (/unsafe-inline|unsafe-eval/.test(policy)) problems.push(`CSP allows unsafe code (${policy})`);
  if ((res.headers['x-content-type-options'] || '').toLowerCase() !== 'nosniff') problems.push('no nosniff');
  if ((res.headers['referrer-policy'] || '').toLowerCase() !== 'same-origin') problems.push('no Referrer-Policy same-origin');
  if ((res.headers['x-frame-options'] || '').toUpperCase() !== 'DENY') problems.push('no X-Frame-Options DENY');
  if (appPage && !/no-store/.test(res.headers['cache-control'] || '')) problems.push('no Cache-Control: no-store');
  return problems;
}

/// The inline scripts of a page: <script> elements without src, other than JSON data.
function inlineScripts(html) {
  return [...html.matchAll(/<script\b([^>]*)>/gi)].map((m) => m[0]).filter((tag) =>
    attribute(tag, 'src') === null && (attribute(tag, 'type') || '').toLowerCase() !== 'application/json');
}

// ---------------------------------------------------------------------------------------------
// A browser, for the checks that need one

/// Starts headless Chromium through the puppeteer-core of tests/site/browser, with a fresh
/// profile in a scratch folder; the sandbox is turned off only as root.
async function browser(env) {
  const puppeteer = require(path.join(env.source, 'tests/site/browser/node_modules/puppeteer-core'));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'diamax-serve-chromium-'));
  scratch.add(profile);
  const flags = ['--disable-gpu', '--disable-background-networking', '--no-first-run',
                 `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) flags.push('--headless', '--no-sandbox');
  return puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args: flags});
}

module.exports = {
  account, accountId, answerText, approve, approvedInAudit, args, browser, check, cleanup, cookiesOf, csrf, dataBytes,
  decode, diamaxMessages, fixture, forms, freeAgents, freePort, get, headerProblems, hiddenFields,
  inlineScripts, invite, kill, lastFile, linesAfter, me, moveIds, pageKey, pendingIds, post, raw,
  rawStatus, receipt, refuse, request, rows, rss, run, setCookie, signIn, signUp, skip, sleep,
  start, stop, submit, textOf,
};
