// Runs the real desktop host with its test hooks: a private set of XDG folders per run,
// the automation socket for running script in a window, and the probe file.
import { spawn } from 'node:child_process'
import { existsSync, readFileSync } from 'node:fs'
import { chmod, mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises'
import { createConnection } from 'node:net'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { tourOfferedScript } from './browser.mjs'
import { findNativeBuildDir } from './talvane-server.mjs'

export function hostBinary(buildDir) {
  return join(buildDir, 'apps/desktop/host/talvane-test-host')
}

/** The CMake build folder with the test host and the local server; without one, `journey` fails at once. */
export function hostBuildDir(journey) {
  const buildDir = findNativeBuildDir()
  if (!buildDir || !existsSync(hostBinary(buildDir))) {
    console.error(`${journey}: talvane-test-host or talvane-server not found (pass the CMake build folder)`)
    process.exit(1)
  }
  return buildDir
}

/**
 * A private home for host runs; a second start must share it to reach the first.
 * `frontendDir`: a front-end build for the host to show instead of the embedded one;
 * `serverUrl`, `collabUrl`: the servers its pages talk to instead of the built ones.
 * @param {{ frontendDir?: string, serverUrl?: string, collabUrl?: string }} [options]
 */
export async function createHostSandbox({ frontendDir, serverUrl, collabUrl } = {}) {
  const root = await mkdtemp(join(tmpdir(), 'talvane-host-'))
  const folders = { run: 'run', data: 'data', cache: 'cache', config: 'config', home: 'home' }
  for (const name of Object.values(folders)) await mkdir(join(root, name), { recursive: true })
  await chmod(join(root, 'run'), 0o700)
  const env = {
    ...process.env,
    XDG_RUNTIME_DIR: join(root, 'run'),
    XDG_DATA_HOME: join(root, 'data'),
    XDG_CACHE_HOME: join(root, 'cache'),
    XDG_CONFIG_HOME: join(root, 'config'),
    HOME: join(root, 'home'),
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    TALVANE_TEST_PROBE: join(root, 'probe.jsonl'),
    TALVANE_TEST_AUTOMATION: join(root, 'automation.sock'),
    ...(frontendDir ? { TALVANE_TEST_FRONTEND_DIR: frontendDir } : {}),
    ...(serverUrl ? { TALVANE_SERVER_URL: serverUrl } : {}),
    ...(collabUrl ? { TALVANE_COLLAB_URL: collabUrl } : {}),
  }
  return {
    root,
    env,
    socket: env.TALVANE_TEST_AUTOMATION,
    probeFile: env.TALVANE_TEST_PROBE,
    remove: () => rm(root, { recursive: true, force: true }),
  }
}

/** Names the sandbox's Documents folder in its user folders list (as a desktop session does); its path. */
export async function addDocumentsFolder(sandbox) {
  const documents = join(sandbox.root, 'home', 'Documents')
  await mkdir(documents, { recursive: true })
  await writeFile(join(sandbox.root, 'config', 'user-dirs.dirs'), 'XDG_DOCUMENTS_DIR="$HOME/Documents"\n')
  return documents
}

/**
 * Once a window titled `title` is on this display, focuses it and runs the xdotool commands
 * in it (for example ['key', 'Return']): the host tests' own wait-then-press, as a program.
 */
export function pressWhenShown(buildDir, title, commands, timeoutMs = 60_000) {
  const tool = join(buildDir, 'apps/desktop/host/framework/plugins/tests/talvane-press-when-shown')
  return new Promise((resolvePress, rejectPress) => {
    const child = spawn(tool, [String(timeoutMs), title, ...commands], { stdio: ['ignore', 'ignore', 'pipe'] })
    let stderr = ''
    child.stderr.on('data', (chunk) => (stderr += chunk))
    child.once('error', rejectPress)
    child.once('exit', (code) =>
      code === 0 ? resolvePress() : rejectPress(new Error(`pressing in "${title}" failed (${code}): ${stderr.trim()}`)),
    )
  })
}

/** What dbus-send printed: the reply in `out`, and in `error` what it said went wrong. */
function busCall(sandbox, args) {
  return new Promise((resolveCall) => {
    const query = spawn('dbus-send', ['--session', '--print-reply', ...args], { env: sandbox.env })
    let out = ''
    let error = ''
    query.stdout.on('data', (chunk) => (out += chunk))
    query.stderr.on('data', (chunk) => (error += chunk))
    query.once('exit', () => resolveCall({ out, error: error.trim() }))
  })
}

/**
 * A Secret Service of our own on the session bus, its login keyring unlocked in the
 * sandbox, so that storing tokens never waits on an unlock prompt. `items()` lists the
 * object paths of every item it holds.
 */
export async function startKeyring(sandbox) {
  const child = spawn(
    'gnome-keyring-daemon',
    ['--foreground', '--unlock', '--components=secrets', '--control-directory', join(sandbox.root, 'run', 'keyring')],
    { env: sandbox.env, stdio: ['pipe', 'ignore', 'ignore'] },
  )
  child.stdin.end('journey-keyring-password')
  const exited = new Promise((resolveExit) => child.once('exit', resolveExit))
  // Ready once it has taken the Secret Service name on the bus.
  await waitUntil('the keyring on the session bus', async () => {
    const { out: names } = await busCall(sandbox, [
      '--dest=org.freedesktop.DBus',
      '/org/freedesktop/DBus',
      'org.freedesktop.DBus.ListNames',
    ])
    return names.includes('org.freedesktop.secrets')
  })
  return {
    // A keyring busy on a loaded machine can fail a call: asked again until it answers.
    items: async () => {
      const found = await waitUntil('the keyring to list its items', async () => {
        const reply = await busCall(sandbox, [
          '--dest=org.freedesktop.secrets',
          '/org/freedesktop/secrets',
          'org.freedesktop.Secret.Service.SearchItems',
          'dict:string:string:',
        ])
        if (!reply.out.includes('method return')) throw new Error(`the keyring did not answer: ${reply.error}`)
        return reply.out
      })
      return [...found.matchAll(/object path "([^"]+)"/g)].map((match) => match[1])
    },
    stop: async () => {
      if (child.exitCode !== null) return
      child.kill('SIGTERM')
      await exited
    },
  }
}

/** Starts the host; `exited` settles with the exit code. */
export function startHost(buildDir, sandbox, args = []) {
  let stderr = ''
  const child = spawn(hostBinary(buildDir), args, { env: sandbox.env, stdio: ['ignore', 'ignore', 'pipe'] })
  child.stderr.on('data', (chunk) => {
    stderr += chunk
  })
  const exited = new Promise((resolveExit) => child.once('exit', (code, signal) => resolveExit(signal ? 128 : code)))
  const stop = async () => {
    if (child.exitCode !== null || child.signalCode !== null) return
    child.kill('SIGTERM')
    const timer = setTimeout(() => child.kill('SIGKILL'), 5000)
    await exited
    clearTimeout(timer)
  }
  return { child, exited, stop, stderr: () => stderr }
}

export function readProbes(sandbox) {
  if (!existsSync(sandbox.probeFile)) return []
  return readFileSync(sandbox.probeFile, 'utf8')
    .split('\n')
    .filter((line) => line.trim() !== '')
    .flatMap((line) => {
      try {
        return [JSON.parse(line)]
      } catch {
        return []
      }
    })
}

/** Waits until the host's main window has loaded its page. */
export function waitForMainPage(sandbox) {
  return waitUntil('the main page to load', () =>
    readProbes(sandbox).some((probe) => probe.probe === 'page-loaded' && probe.label === 'main'),
  )
}

const pause = (ms) => new Promise((resolvePause) => setTimeout(resolvePause, ms))

/** Waits (polling) until `condition` returns a truthy value; returns it. */
export async function waitUntil(what, condition, timeoutMs = 20_000) {
  const until = Date.now() + timeoutMs
  let last
  for (;;) {
    try {
      last = await condition()
      if (last) return last
    } catch (error) {
      last = error
    }
    if (Date.now() > until)
      throw new Error(`Timed out waiting for ${what} (last: ${String(last?.message ?? JSON.stringify(last))})`)
    await pause(100)
  }
}

function evalOnce(socket, window, body, timeoutMs = 20_000) {
  return new Promise((resolveEval, rejectEval) => {
    const connection = createConnection(socket)
    connection.setTimeout(timeoutMs, () => {
      connection.destroy()
      rejectEval(new Error('the page did not answer the script'))
    })
    let answer = ''
    connection.setEncoding('utf8')
    connection.once('error', rejectEval)
    connection.on('connect', () => {
      // The page's own failures come back as values, to tell them from transport errors.
      const wrapped = `try { return await (async () => {${body}})() } catch (e) { return { __error: String(e && e.message || e) } }`
      connection.write(JSON.stringify({ window, body: wrapped }) + '\n')
    })
    connection.on('data', (chunk) => {
      answer += chunk
    })
    connection.on('end', () => {
      try {
        const reply = JSON.parse(answer)
        if (!reply.ok) rejectEval(new Error(`script failed: ${reply.error}`))
        else if (reply.value && typeof reply.value === 'object' && '__error' in reply.value)
          rejectEval(new Error(`page error: ${reply.value.__error}`))
        else resolveEval(reply.value)
      } catch (error) {
        rejectEval(error)
      }
    })
  })
}

/**
 * Runs an async function body in a window of the host and returns its JSON result; a body
 * that runs long (a recording) names how long it may take.
 */
export async function evalInWindow(sandbox, body, window = 'main', timeoutMs = 20_000) {
  await waitUntil('the automation socket', () => existsSync(sandbox.socket), 20_000)
  return evalOnce(sandbox.socket, window, body, timeoutMs)
}

/**
 * Signs in from the welcome page of the host's main window with the e-mail and password
 * typed into the form, as a person does, "Remember me" ticked when `remember` says so; resolves on the
 * account's home, the dashboard unless told another. The page has had the welcome tour's
 * offer (`tourOfferedScript`).
 */
export async function logInInWindow(sandbox, { email, password, remember = false }, home = '/dashboard') {
  const inMain = (body) => evalInWindow(sandbox, body)
  const onPath = (path, timeoutMs) =>
    waitUntil(`the page ${path}`, async () => (await inMain('return location.pathname')) === path, timeoutMs)
  await waitForMainPage(sandbox)
  await waitUntil(
    'the welcome page',
    () => inMain(`return document.querySelector('a[href="/login"]') !== null`),
    60_000,
  )
  await inMain(`document.querySelector('a[href="/login"]').click(); return true`)
  await onPath('/login')
  await inMain(`
    const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set
    for (const [name, value] of [['email', ${JSON.stringify(email)}], ['password', ${JSON.stringify(password)}]]) {
      const input = document.querySelector('input[name="' + name + '"]')
      setValue.call(input, value)
      input.dispatchEvent(new Event('input', { bubbles: true }))
    }
    ${tourOfferedScript}
    if (${remember}) document.querySelector('[role="checkbox"]').click()
    const button = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Log in')
    button.click()
    return true`)
  await onPath(home, 30_000)
}

/**
 * A PulseAudio server of the sandbox's own on the socket the web process may reach
 * ($XDG_RUNTIME_DIR/pulse/native), kept off any session bus: a null sink for the pages'
 * output and, as the default source, one that hears a second null sink, into which a sine
 * of `sineHz` plays; or, given `speechFile` (a WAV), `paplay` plays that file over and
 * over. With `speakerSineHz`, a sine of that frequency also plays into the first null
 * sink, as the system's own sound that loopback capture hears.
 * @param {Awaited<ReturnType<typeof createHostSandbox>>} sandbox
 * @param {{ sineHz?: number, speechFile?: string, speakerSineHz?: number | null }} [options]
 */
export async function startPulseAudio(sandbox, { sineHz = 440, speechFile, speakerSineHz = null } = {}) {
  const socket = join(sandbox.root, 'run', 'pulse', 'native')
  await mkdir(join(sandbox.root, 'run', 'pulse'), { recursive: true })
  let log = ''
  const child = spawn(
    'pulseaudio',
    [
      '--daemonize=no',
      '--exit-idle-time=-1',
      '-n',
      '--use-pid-file=no',
      '--disable-shm=yes',
      '--realtime=no',
      '--high-priority=no',
      '--log-target=stderr',
      `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`,
      '--load=module-null-sink sink_name=speaker',
      // The microphone is the voice sink's monitor, remapped into a source of its own since the
      // web view lists no monitor sources. The sine is played into that sink rather than taken
      // from module-sine-source, whose large blocks the web view's capture mostly drops.
      '--load=module-null-sink sink_name=voice',
      '--load=module-remap-source source_name=microphone master=voice.monitor',
      ...(speechFile ? [] : [`--load=module-sine sink=voice frequency=${sineHz}`]),
      ...(speakerSineHz ? [`--load=module-sine sink=speaker frequency=${speakerSineHz}`] : []),
    ],
    { env: { ...sandbox.env, DBUS_SESSION_BUS_ADDRESS: 'disabled:' }, stdio: ['ignore', 'ignore', 'pipe'] },
  )
  child.stderr.on('data', (chunk) => (log += chunk))
  const exited = new Promise((resolveExit) => child.once('exit', resolveExit))
  const pactl = (...args) =>
    new Promise((resolveRun) => {
      const run = spawn('pactl', ['--server', `unix:${socket}`, ...args], { stdio: ['ignore', 'pipe', 'ignore'] })
      let out = ''
      run.stdout.on('data', (chunk) => (out += chunk))
      run.once('exit', (code) => resolveRun(code === 0 ? out : null))
    })
  await waitUntil('PulseAudio to answer', async () => {
    if (child.exitCode !== null) throw new Error(`pulseaudio exited:\n${log}`)
    return (await pactl('info')) !== null
  })
  await pactl('set-default-source', 'microphone')
  await pactl('set-default-sink', 'speaker')
  // A null sink renders ahead by as much as its streams allow, two seconds for the sine's: a
  // microphone opened then would hear nothing until that block is done, as a real one never
  // does. A listener asking for a short latency keeps the sink rendering in short blocks.
  const keepLatencyShort = spawn(
    'parec',
    ['--server', `unix:${socket}`, '--device=microphone', '--latency-msec=20', '--raw'],
    { stdio: 'ignore' },
  )
  let player = null
  let playing = Boolean(speechFile)
  const playAgain = () => {
    if (!playing) return
    player = spawn('paplay', ['--server', `unix:${socket}`, '--device=voice', speechFile], { stdio: 'ignore' })
    player.once('exit', playAgain)
  }
  playAgain()
  return {
    pactl,
    stop: async () => {
      playing = false
      keepLatencyShort.kill('SIGTERM')
      if (player && player.exitCode === null) {
        const ended = new Promise((resolveEnd) => player.once('exit', resolveEnd))
        player.kill('SIGTERM')
        await ended
      }
      if (child.exitCode !== null) return
      child.kill('SIGTERM')
      await exited
    },
  }
}

/**
 * Runs `main` on a private Xvfb display with a private D-Bus session (scripts/with-xvfb):
 * the first call re-runs the calling script inside them, the inner one runs `main`.
 */
export async function insideXvfb(scriptUrl, main) {
  if (process.env.TALVANE_INSIDE_XVFB) return main()
  const withXvfb = fileURLToPath(new URL('../../../../../scripts/with-xvfb', import.meta.url))
  const child = spawn(withXvfb, [process.execPath, fileURLToPath(scriptUrl), ...process.argv.slice(2)], {
    stdio: 'inherit',
    // No keyring from the script: a journey that needs one starts its own (startKeyring).
    env: { ...process.env, TALVANE_INSIDE_XVFB: '1', TALVANE_XVFB_KEYRING: 'none' },
  })
  const code = await new Promise((resolveExit) =>
    child.once('exit', (exitCode, signal) => resolveExit(signal ? 1 : (exitCode ?? 1))),
  )
  process.exit(code)
}
