import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { chromium } from 'playwright-core'

// Debian's Chromium; a browser is never downloaded.
export const chromiumPath = '/usr/bin/chromium'

export const chromiumArgs = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
]

/**
 * Starts Chromium with a fresh temporary profile. Returns the browser context, its profile folder and a
 * `close` that ends the browser and removes the profile.
 */
export async function launchBrowser(contextOptions = {}) {
  const userDataDir = await mkdtemp(join(tmpdir(), 'talvane-chromium-'))
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: chromiumPath,
    headless: true,
    args: chromiumArgs,
    viewport: { width: 1280, height: 800 },
    ...contextOptions,
  })
  const close = async () => {
    await context.close().catch(() => {})
    await rm(userDataDir, { recursive: true, force: true })
  }
  return { context, close, userDataDir }
}
