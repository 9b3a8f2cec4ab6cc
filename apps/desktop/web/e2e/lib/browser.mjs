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

// The welcome tour is offered on the dashboard after each sign-in (the sign-in's wipe removes its
// mark) and lays its overlay over the page. It has a journey of its own; in every other one the
// page has had the offer, and keeps the mark through the wipes of the sign-ins it goes through.
export const tourOfferedScript = `{
  const mark = 'qv-onboarding-offered'
  const removeItem = Storage.prototype.removeItem
  Storage.prototype.removeItem = function (key) {
    if (this === window.localStorage && key === mark) return
    return removeItem.call(this, key)
  }
  window.localStorage.setItem(mark, '1')
}`

/**
 * Starts Chromium with a fresh temporary profile. Returns the browser context, its profile folder and a
 * `close` that ends the browser and removes the profile. `tourOffered: false` leaves the welcome
 * tour to be offered as on a new device.
 */
export async function launchBrowser(contextOptions = {}, { tourOffered = true } = {}) {
  const userDataDir = await mkdtemp(join(tmpdir(), 'talvane-chromium-'))
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: chromiumPath,
    headless: true,
    args: chromiumArgs,
    viewport: { width: 1280, height: 800 },
    ...contextOptions,
  })
  if (tourOffered) await context.addInitScript(tourOfferedScript)
  const close = async () => {
    await context.close().catch(() => {})
    await rm(userDataDir, { recursive: true, force: true })
  }
  return { context, close, userDataDir }
}

/**
 * Every page of `context` lists each MediaRecorder it makes in `window.__mediaRecorders`, with
 * what the recorder gave in its `__chunks`, so that a journey can count them, stop one as a
 * recorder that stops by itself does, or read its recording.
 */
export async function keepMediaRecorders(context) {
  await context.addInitScript(() => {
    window.__mediaRecorders = []
    window.MediaRecorder = class extends window.MediaRecorder {
      constructor(stream, options) {
        super(stream, options)
        this.__chunks = []
        this.addEventListener('dataavailable', (event) => event.data.size > 0 && this.__chunks.push(event.data))
        window.__mediaRecorders.push(this)
      }
    }
  })
}
