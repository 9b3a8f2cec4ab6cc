// The set-up every Chromium journey shares: a local talvane-server, the production build
// served on its own port and pointed at it, and a fresh browser with one page.
import { launchBrowser } from './browser.mjs'
import { startCollabServer } from './collab-server.mjs'
import { pointAtServers, sharedFrontEnd } from './journey-build.mjs'
import { serveDirectory } from './serve.mjs'
import { findNativeBuildDir, startServer } from './talvane-server.mjs'

/**
 * Returns { server, collab, site, context, page, pageErrors, stop }; exits when no server is built.
 * `contextOptions` go to the browser's launch (extra arguments, permissions); `withCollab`
 * starts the collaboration server on the server's data folder and points the pages at it;
 * `tourOffered` as `launchBrowser` takes it; `serverArgs` are more options of the local server.
 */
export async function startBrowserJourney(
  name,
  contextOptions = {},
  { withCollab = false, tourOffered = true, serverArgs = [] } = {},
) {
  const nativeBuild = findNativeBuildDir()
  if (!nativeBuild) {
    console.error(`${name}: no talvane-server found (pass the CMake build folder or set TALVANE_BUILD_DIR)`)
    process.exit(1)
  }
  // The page's origin must be known before the server starts, to allow it.
  const site = await serveDirectory(sharedFrontEnd())
  const server = await startServer(nativeBuild, { allowedOrigins: [site.url], extraArgs: serverArgs })
  const collab = withCollab ? await startCollabServer(server.dataDir) : null
  const { context, close } = await launchBrowser(contextOptions, { tourOffered })
  await pointAtServers(context, server.url, collab?.url)
  const page = await context.newPage()
  const pageErrors = []
  page.on('pageerror', (error) => pageErrors.push(error.message))
  const stop = async () => {
    await close()
    await collab?.stop()
    await server.stop()
    await site.close()
  }
  return { server, collab, site, context, page, pageErrors, stop }
}
