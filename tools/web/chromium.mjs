// A headless Chromium driven through the DevTools protocol over a pipe
// (--remote-debugging-pipe: JSON messages ended by NUL on file descriptors
// 3 and 4), with nothing but node's own modules.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export class Chromium {
  // A browser with a profile of its own, gone when it closes; headless
  // unless asked for a window (on the display of DISPLAY).
  static async launch({ width = 800, height = 640, extraArgs = [], headful = false } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'quenvaro-chromium-'));
    const args = [...(headful ? [] : ['--headless=new']), '--no-sandbox', '--disable-gpu', '--hide-scrollbars',
      '--no-first-run', '--no-default-browser-check', '--disable-extensions',
      '--disable-background-networking', '--disable-sync', '--mute-audio',
      '--remote-debugging-pipe', `--user-data-dir=${profile}`,
      `--window-size=${width},${height}`, ...extraArgs, 'about:blank'];
    const child = spawn(process.env.QUENVARO_CHROMIUM || 'chromium', args,
      { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'] });
    const browser = new Chromium(child, profile);
    const { targetInfos } = await browser.send('Target.getTargets');
    const page = targetInfos.find((t) => t.type === 'page');
    const { sessionId } = await browser.send('Target.attachToTarget', { targetId: page.targetId, flatten: true });
    browser.session = sessionId;
    await browser.page('Page.enable');
    await browser.page('Runtime.enable');
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.closed = false;
    this.writer = child.stdio[3];
    let pending = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      pending = Buffer.concat([pending, chunk]);
      for (let end = pending.indexOf(0); end >= 0; end = pending.indexOf(0)) {
        const message = JSON.parse(pending.subarray(0, end).toString('utf8'));
        pending = pending.subarray(end + 1);
        this.receive(message);
      }
    });
    child.on('exit', () => {
      this.closed = true;
      for (const { fail } of this.waiting.values()) fail(new Error('Chromium ended'));
      this.waiting.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const call = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (!call) return;
      if (message.error) call.fail(new Error(`${call.method}: ${message.error.message}`));
      else call.done(message.result);
      return;
    }
    for (const listener of [...this.listeners]) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.closed) return Promise.reject(new Error('Chromium ended'));
    const id = this.next++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((done, fail) => {
      this.waiting.set(id, { done, fail, method });
      this.writer.write(JSON.stringify(message) + '\0');
    });
  }

  // A command to the page's session.
  page(method, params = {}) {
    return this.send(method, params, this.session);
  }

  // The next event of that name on the page (optionally one `accept` takes).
  once(method, accept = () => true) {
    return new Promise((done) => {
      const listener = (message) => {
        if (message.method === method && message.sessionId === this.session && accept(message.params)) {
          this.listeners.splice(this.listeners.indexOf(listener), 1);
          done(message.params);
        }
      };
      this.listeners.push(listener);
    });
  }

  // Every event of that name on the page, until the returned function is called.
  on(method, handler) {
    const listener = (message) => {
      if (message.method === method && message.sessionId === this.session) handler(message.params);
    };
    this.listeners.push(listener);
    return () => this.listeners.splice(this.listeners.indexOf(listener), 1);
  }

  async navigate(url) {
    const loaded = this.once('Page.loadEventFired');
    const { errorText } = await this.page('Page.navigate', { url });
    if (errorText) throw new Error(`${url}: ${errorText}`);
    await loaded;
  }

  // The value of an expression in the page (promises awaited).
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.page('Runtime.evaluate',
      { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails)
      throw new Error(`${expression.slice(0, 80)}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }

  // Waits until the expression is true in the page.
  async until(expression, timeoutMs = 10000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      if (await this.evaluate(`!!(${expression})`)) return;
      if (Date.now() > end) throw new Error(`timed out waiting for ${expression}`);
      await new Promise((r) => setTimeout(r, 10));
    }
  }

  async screenshot() {
    const { data } = await this.page('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  async close() {
    if (!this.closed) {
      const ended = new Promise((done) => this.child.once('exit', done));
      this.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
      await ended;
      clearTimeout(timer);
    }
    rmSync(this.profile, { recursive: true, force: true });
  }
}
