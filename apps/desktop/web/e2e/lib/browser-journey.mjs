// The set-up every Chromium journey shares: a local talvane-server, a production build
// pointed at it and served on its own port, and a fresh browser with one page.
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { launchBrowser } from './browser.mjs'
import { buildFrontEnd } from './journey-build.mjs'
import { serveDirectory } from './serve.mjs'
import { findNativeBuildDir, startServer } from './talvane-server.mjs'

/**
 * Returns { server, site, context, page, pageErrors, stop }; exits when no server is built.
 * `browserOptions` go to the browser's context (extra arguments, permissions).
 */
export async function startBrowserJourney(name, browserOptions = {}) {
  const nativeBuild = findNativeBuildDir()
  if (!nativeBuild) {
    console.error(`${name}: no talvane-server found (pass the CMake build folder or set TALVANE_BUILD_DIR)`)
    process.exit(1)
  }
  const distDir = await mkdtemp(join(tmpdir(), `talvane-${name}-dist-`))
  // The page's origin must be known before the server starts, to allow it; files are read per request.
  const site = await serveDirectory(distDir)
  const server = await startServer(nativeBuild, { allowedOrigins: [site.url] })
  await buildFrontEnd(server.url, distDir)
  const { context, close } = await launchBrowser(browserOptions)
  const page = await context.newPage()
  const pageErrors = []
  page.on('pageerror', (error) => pageErrors.push(error.message))
  const stop = async () => {
    await close()
    await server.stop()
    await site.close()
    await rm(distDir, { recursive: true, force: true })
  }
  return { server, site, context, page, pageErrors, stop }
}
