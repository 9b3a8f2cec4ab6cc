// The record page's panels in Debian's Chromium against a production build and a local
// talvane-server: a PDF paged by the wheel and zoomed, a DOCX converted by the server while
// recording and attached to the saved session, the notes pane held at its least width, text
// selected in the notes offering the writing tools, and a corrupt stored layout read as the default.
import assert from 'node:assert/strict'
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { chromiumArgs } from './lib/browser.mjs'
import { startBrowserJourney } from './lib/browser-journey.mjs'
import { createChecks } from './lib/checks.mjs'
import { makeLectureFiles } from './lib/lecture-files.mjs'
import { signUpAccount } from './lib/talvane-server.mjs'

const { check, finish } = createChecks('recording-panels')
const { server, site, page, pageErrors, stop } = await startBrowserJourney('recording-panels', {
  args: [...chromiumArgs, '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'],
  permissions: ['microphone'],
})
const work = await mkdtemp(join(tmpdir(), 'talvane-panels-'))

const { docxPath, pdfPath } = await makeLectureFiles(work)

const password = 'Corr3ct-Horse'
const token = await signUpAccount(server, {
  firstName: 'Paula',
  lastName: 'Panels',
  email: 'paula@example.com',
  password,
})
async function asUser(method, path) {
  const answer = await fetch(server.url + path, { method, headers: { Authorization: `Bearer ${token}` } })
  return (await answer.json()).data
}

const controls = () => page.getByRole('toolbar', { name: 'Recording controls' })
const slides = () => page.locator('section[data-panel="slides"]')
const indicator = () => slides().getByTestId('pdf-page-indicator')
const pageCanvasWidth = () =>
  slides()
    .locator('.react-pdf__Page canvas')
    .first()
    .evaluate((canvas) => canvas.getBoundingClientRect().width)

async function openRecordPage(storedLayout) {
  await page.goto(`${site.url}/dashboard`)
  await page.evaluate((layout) => {
    if (layout === undefined) localStorage.removeItem('qv-recording-layout')
    else localStorage.setItem('qv-recording-layout', layout)
  }, storedLayout)
  await page.goto(`${site.url}/record`)
  await controls().getByRole('button', { name: 'Start recording' }).waitFor()
}

async function chooseSlides(path, opener) {
  const chooser = page.waitForEvent('filechooser')
  await opener.click()
  await (await chooser).setFiles(path)
  const dialog = page.getByRole('dialog', { name: 'Add slides or document' })
  await dialog.getByRole('button', { name: 'Add' }).click()
  await dialog.waitFor({ state: 'hidden' })
}

try {
  await check('signs in', async () => {
    await page.goto(`${site.url}/login`)
    await page.getByPlaceholder('Email').fill('paula@example.com')
    await page.getByPlaceholder('Password').fill(password)
    await page.getByRole('button', { name: 'Log in' }).click()
    await page.waitForURL((url) => url.pathname !== '/login')
  })

  await check('a corrupt stored layout opens as the default: captions beside notes', async () => {
    await openRecordPage('{"direction":"row","first":')
    await page.locator('section[data-panel="captions"]').waitFor()
    await page.locator('section[data-panel="notes"]').waitFor()
    assert.equal(await slides().count(), 0)
    const widths = await page.evaluate(() =>
      ['captions', 'notes'].map(
        (id) =>
          document.querySelector(`section[data-panel="${id}"]`).closest('.mosaic-tile').getBoundingClientRect().width,
      ),
    )
    const share = widths[0] / (widths[0] + widths[1])
    assert.ok(Math.abs(share - 0.65) < 0.02, `captions take ${share}`)
  })

  await check('a three-page PDF pages with the wheel and zooms in twice', async () => {
    await controls().getByRole('button', { name: 'Show slides' }).click()
    await chooseSlides(pdfPath, slides().getByRole('button', { name: 'Choose slides' }))
    await indicator().filter({ hasText: '1 / 3' }).waitFor()
    await slides().locator('.react-pdf__Page canvas').first().waitFor()
    const area = slides().getByTestId('pdf-scroll-area')
    await area.hover()
    await page.mouse.wheel(0, 120)
    await indicator().filter({ hasText: '2 / 3' }).waitFor()
    await page.mouse.wheel(0, 20)
    await page.mouse.wheel(0, 120)
    await indicator().filter({ hasText: '3 / 3' }).waitFor()
    await page.mouse.wheel(0, 120)
    await page.mouse.wheel(0, -120)
    await indicator().filter({ hasText: '2 / 3' }).waitFor()

    const fitted = await pageCanvasWidth()
    const zoomIn = slides().getByRole('button', { name: 'Zoom in' })
    await zoomIn.click()
    await zoomIn.click()
    await slides().getByTestId('pdf-zoom').filter({ hasText: '150%' }).waitFor()
    await page.waitForFunction(
      (expected) => {
        const canvas = document.querySelector('section[data-panel="slides"] .react-pdf__Page canvas')
        return canvas && Math.abs(canvas.getBoundingClientRect().width - expected) <= 1
      },
      Math.round(fitted * 1.5),
    )
    // Above 100 % the wheel scrolls and leaves the page alone.
    await area.hover()
    await page.mouse.wheel(0, 120)
    assert.equal(await indicator().textContent(), '2 / 3')
  })

  await check(
    'a DOCX chosen while recording is converted by the server, shown, and saved with the session',
    async () => {
      await controls().getByRole('button', { name: 'Start recording' }).click()
      await page.locator('[data-recording-state="recording"]').waitFor()
      await chooseSlides(docxPath, page.getByRole('button', { name: 'Replace slides' }))
      await indicator().filter({ hasText: '1 / 3' }).waitFor()
      await slides().getByText('Lecture page 1: Cells').waitFor()
      await page.locator('[data-panel-header="slides"]').getByText('Week 3.docx').waitFor()

      await controls().getByRole('button', { name: 'Finish recording' }).click()
      const dialog = page.getByRole('dialog', { name: 'Save Session' })
      await dialog.getByPlaceholder('New session').fill('Tissues lecture')
      await dialog.getByRole('button', { name: 'Save' }).click()
      await page.getByText('Recording saved successfully').waitFor()
      const sessions = await asUser('GET', '/self/sessions')
      const session = sessions.find((entry) => entry.title === 'Tissues lecture')
      const { uploads } = await asUser('GET', `/self/sessions/${session.id}`)
      assert.deepEqual(
        uploads.map((upload) => upload.title).filter((title) => title.endsWith('.docx')),
        ['Week 3.docx'],
      )
    },
  )

  await check('the notes pane stops at 258 px however far its divider is dragged', async () => {
    await openRecordPage(JSON.stringify({ direction: 'row', first: 'captions', second: 'notes', splitPercentage: 50 }))
    const notesTile = () =>
      page.evaluate(
        () =>
          document.querySelector('section[data-panel="notes"]').closest('.mosaic-tile').getBoundingClientRect().width,
      )
    const divider = page.locator('.mosaic-split.-row').first()
    const box = await divider.boundingBox()
    const viewport = page.viewportSize()
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2)
    await page.mouse.down()
    await page.mouse.move(viewport.width - 20, box.y + box.height / 2, { steps: 25 })
    await page.mouse.up()
    const width = await notesTile()
    assert.ok(width >= 257.5 && width <= 260, `the notes pane is ${width} px wide`)
    const stored = JSON.parse(await page.evaluate(() => localStorage.getItem('qv-recording-layout')))
    assert.ok(stored.children ?? stored.first, 'the narrowed layout is stored')
  })

  await check('text selected in the notes offers the writing tools', async () => {
    const editor = page.locator('[data-panel="notes-editor"] [contenteditable="true"]')
    await editor.click()
    await page.keyboard.type('Mitosis has four phases')
    await page.keyboard.press('Control+A')
    const tools = page.getByRole('toolbar', { name: 'Text selection toolbar' })
    await tools.waitFor()
    await tools.getByRole('button', { name: 'Simplify' }).waitFor()
  })

  await check('the pages reported no errors', async () => {
    assert.deepEqual(pageErrors, [])
  })
} finally {
  await stop()
  await rm(work, { recursive: true, force: true })
}
finish()
