// What a desktop journey runs against, started in one call and ended in one: the local server
// (and, asked, the collaboration server), a host sandbox that shows the shared front end and
// talks to them, a keyring of its own and, asked, a PulseAudio server of the sandbox's own.
import { startCollabServer } from './collab-server.mjs'
import {
  createHostSandbox,
  evalInWindow,
  logInInWindow,
  startHost,
  startKeyring,
  startPulseAudio,
} from './desktop-host.mjs'
import { sharedFrontEnd } from './journey-build.mjs'
import { startServer } from './talvane-server.mjs'

/**
 * `pulse`: true, or the options of startPulseAudio, for a sound server. `stop()` ends every part,
 * the hosts started with `startHost` first, the server last.
 * @param {string} buildDir the CMake build folder (hostBuildDir)
 * @param {{ collab?: boolean, pulse?: boolean | Parameters<typeof startPulseAudio>[1] }} [options]
 */
export async function startDesktopRun(buildDir, { collab = false, pulse = false } = {}) {
  const stops = []
  const stop = async () => {
    while (stops.length > 0) await stops.pop()()
  }
  try {
    const server = await startServer(buildDir, { allowedOrigins: ['app://localhost'] })
    stops.push(() => server.stop())
    const collabServer = collab ? await startCollabServer(server.dataDir) : null
    if (collabServer) stops.push(() => collabServer.stop())
    const sandbox = await createHostSandbox({
      frontendDir: sharedFrontEnd(),
      serverUrl: server.url,
      collabUrl: collabServer?.url,
    })
    stops.push(() => sandbox.remove())
    const keyring = await startKeyring(sandbox)
    stops.push(() => keyring.stop())
    const sound = pulse ? await startPulseAudio(sandbox, pulse === true ? undefined : pulse) : null
    if (sound) stops.push(() => sound.stop())
    return {
      server,
      collab: collabServer,
      sandbox,
      keyring,
      pulse: sound,
      /** The host in the sandbox, with these arguments; `exited` settles with its exit code. */
      startHost(args = []) {
        const host = startHost(buildDir, sandbox, args)
        stops.push(() => host.stop())
        return host
      },
      /** Runs an async function body in the main window (see evalInWindow). */
      inMain: (body, timeoutMs) => evalInWindow(sandbox, body, 'main', timeoutMs),
      /** Signs in on the main window's sign-in form, as a person does (see logInInWindow). */
      signIn: (account, home) => logInInWindow(sandbox, account, home),
      stop,
    }
  } catch (error) {
    await stop()
    throw error
  }
}
