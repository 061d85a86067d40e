// What the browser checks of diamax-serve share: a server of their own on a copy of the sample
// season (a scratch folder, a free port, stopped at the end), invites, plain HTTP requests with a
// session cookie, and the server's forms filled and sent in a browser page as a member would.
'use strict';

const {execFileSync, spawn} = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');

// A port no one listens on now (the kernel's choice), for a server started just after.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// One HTTP request; resolves to {status, headers, body} and never follows a redirect.
function request(url, {method = 'GET', headers = {}, body = ''} = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request(url, {method, headers: {...headers,
      'Content-Length': Buffer.byteLength(body)}}, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({status: res.statusCode, headers: res.headers,
        body: Buffer.concat(chunks).toString('utf8')}));
    });
    req.on('error', reject);
    req.end(body);
  });
}

function formBody(fields) { return new URLSearchParams(fields).toString(); }

function sleep(ms) { return new Promise((r) => setTimeout(r, ms)); }

class LeagueServer {
  // Copies the season in `examples` (its data file and the files it names) to a scratch folder
  // and starts `serveBinary` on it; resolves once the server says it is serving.
  static async start(serveBinary, examples) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'diamax-serve-check-'));
    for (const name of fs.readdirSync(examples)) {
      if (/\.(dat|sta|pos)$/.test(name)) fs.copyFileSync(path.join(examples, name), path.join(folder, name));
    }
    const server = new LeagueServer(serveBinary, folder, await freePort());
    await server.launch();
    return server;
  }

  constructor(serveBinary, folder, port) {
    this.binary = serveBinary;
    this.folder = folder;
    this.port = port;
    this.url = `http://127.0.0.1:${port}`;
    this.dataFile = path.join(folder, 'league.dat');
    this.state = path.join(folder, '.diamax-serve');
    this.site = path.join(this.state, 'site');
  }

  launch() {
    this.output = '';
    this.errors = '';
    this.child = spawn(this.binary, ['-p', String(this.port), '-a', '127.0.0.1', this.dataFile],
                       {cwd: this.folder, stdio: ['ignore', 'pipe', 'pipe']});
    this.child.stderr.on('data', (d) => { this.errors += d; });
    this.exited = new Promise((resolve) => this.child.on('exit', (code, signal) => resolve({code, signal})));
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(
          `diamax-serve did not say it was serving within 60 s; stderr: ${this.errors}`)), 60000);
      this.child.stdout.on('data', (d) => {
        this.output += d;
        if (/diamax-serve: serving .* at /.test(this.output)) {
          clearTimeout(timer);
          resolve();
        }
      });
      this.exited.then(({code, signal}) => {
        clearTimeout(timer);
        reject(new Error(`diamax-serve ended (${code ?? signal}) before serving; stderr: ${this.errors}`));
      });
    });
  }

  // The sign-up address of a new invite for `team` (a keyword, or "commissioner").
  invite(team) {
    const out = execFileSync(this.binary, ['--invite', team, '-p', String(this.port), this.dataFile],
                             {cwd: this.folder, encoding: 'utf8'});
    const token = /\/app\/signup\?token=([A-Za-z0-9_-]+)/.exec(out);
    if (!token) throw new Error(`diamax-serve --invite ${team} printed no address: ${out}`);
    return `${this.url}/app/signup?token=${token[1]}`;
  }

  get(pathname, cookie = '') {
    return request(this.url + pathname, {headers: cookie ? {Cookie: cookie} : {}});
  }

  // A POST as the server's own pages send it: its Origin, a form body.
  post(pathname, fields, cookie = '', origin = this.url) {
    const headers = {'Content-Type': 'application/x-www-form-urlencoded', Origin: origin};
    if (cookie) headers.Cookie = cookie;
    return request(this.url + pathname, {method: 'POST', headers, body: formBody(fields)});
  }

  // Signs in over HTTP; resolves to the cookie ("diamax_session=...") to send back.
  async signIn(name, passphrase) {
    const res = await this.post('/app/signin', {name, passphrase});
    const set = [].concat(res.headers['set-cookie'] || []).find((c) => c.startsWith('diamax_session='));
    if (res.status !== 303 || !set) throw new Error(`sign-in of ${name}: ${res.status} ${res.body}`);
    return set.split(';')[0];
  }

  // What /app/me says for a cookie, parsed.
  async me(cookie) {
    const res = await this.get('/app/me', cookie);
    return JSON.parse(res.body);
  }

  dataBytes() { return fs.readFileSync(this.dataFile); }

  // Stops the server with SIGTERM; resolves to whether it ended as it should (status 0 and its
  // last line).
  async stop() {
    if (!this.child || this.child.exitCode !== null || this.child.signalCode !== null) return false;
    this.child.kill('SIGTERM');
    const timeout = sleep(20000).then(() => null);
    const ended = await Promise.race([this.exited, timeout]);
    if (!ended) {
      this.child.kill('SIGKILL');
      return false;
    }
    return ended.code === 0 && /diamax-serve: stopped/.test(this.output);
  }

  remove() { fs.rmSync(this.folder, {recursive: true, force: true}); }
}

// Fills the fields of the form `formSelector` of `page` ({name: value}; a <select> is chosen, any
// other field typed into) and sends it with its submit button; resolves to the response of the
// page it leads to.
async function submitForm(page, formSelector, fields = {}) {
  const form = await page.waitForSelector(formSelector, {timeout: 10000});
  for (const [name, value] of Object.entries(fields)) {
    const field = await form.$(`[name="${name}"]`);
    if (!field) throw new Error(`${page.url()}: ${formSelector} has no field ${name}`);
    const tag = await field.evaluate((f) => f.tagName.toLowerCase());
    if (tag === 'select') {
      await field.select(String(value));
    } else {
      await field.evaluate((f) => { f.value = ''; });
      await field.type(String(value));
    }
  }
  const button = await form.$('button[type=submit], input[type=submit], button:not([type])');
  if (!button) throw new Error(`${page.url()}: ${formSelector} has no submit button`);
  const [response] = await Promise.all([page.waitForNavigation({waitUntil: 'load'}), button.click()]);
  return response;
}

// Signs up at an invite's address in `page`; the server signs the new account in.
async function signUp(page, address, name, passphrase) {
  await page.goto(address, {waitUntil: 'load'});
  return submitForm(page, 'form[action*="/app/signup"]', {name, passphrase, again: passphrase});
}

async function signIn(page, url, name, passphrase) {
  await page.goto(`${url}/app/signin`, {waitUntil: 'load'});
  return submitForm(page, 'form[action*="/app/signin"]', {name, passphrase});
}

// A page of `context` at `width` that records script errors, error messages of the console and
// the Content-Security-Policy violations it reports.
async function watchedPage(context, width = 1280, height = 900) {
  const page = await context.newPage();
  await page.setViewport({width, height, isMobile: width < 600, hasTouch: width < 600});
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(`page error: ${error}`));
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push(`console: ${message.text()}`);
  });
  await page.exposeFunction('diamaxViolation', (text) => page.problems.push(`CSP: ${text}`));
  await page.evaluateOnNewDocument(() => {
    document.addEventListener('securitypolicyviolation', (e) => {
      // eslint-disable-next-line no-undef
      diamaxViolation(`${e.violatedDirective} blocked ${e.blockedURI || '(inline)'} at ${
        e.sourceFile}:${e.lineNumber}`);
    });
  });
  return page;
}

// The text of the page as a member reads it.
function pageText(page) { return page.evaluate(() => document.body ? document.body.innerText : ''); }

module.exports = {LeagueServer, formBody, freePort, pageText, request, signIn, signUp, sleep,
  submitForm, watchedPage};
