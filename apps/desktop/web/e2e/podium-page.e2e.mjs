// The instructor podium page in Debian's Chromium against the local server's simulated podiums:
// an instructor records on "Room 101" through start, pause, resume and end, and the processing
// notice stays until the recording is a session whose transcript holds the lecture; a device
// error is shown once and hides none of the recording's controls; a second instructor takes
// the busy podium over and the first one's page says so while their recording is saved for
// them; a podium out of reach for a while keeps "Stop recording" and its preview comes back;
// a podium another instructor starts on while previewing offers the take-over; a recording the
// podium wrote nothing of says so; `resume` previews, offers the take-over or says the podium
// is not there; a student is sent away.
import assert from 'node:assert/strict'
import { logInOnPage } from './lib/accounts.mjs'
import { startBrowserJourney } from './lib/browser-journey.mjs'
import { launchBrowser } from './lib/browser.mjs'
import { createChecks } from './lib/checks.mjs'
import { waitUntil } from './lib/desktop-host.mjs'
import { pointAtServers } from './lib/journey-build.mjs'
import {
  podiumCaller,
  podiumPassword,
  podiumPeople,
  labB,
  roomOne,
  seedPodiums,
  setPodiumOnline,
  waitForPodiumSession,
} from './lib/podiums.mjs'
import { waitForTranscript } from './lib/session-upload.mjs'

const { check, finish } = createChecks('podium-page')
// A podium taken over stays held longer than one look of the first page's watchdog (every 10 s),
// so that page sees it taken however long the taker then needs to start; the taker waits 20 s.
const { server, site, page, pageErrors, stop } = await startBrowserJourney(
  'podium-page',
  {},
  { serverArgs: ['--podium-release-seconds', '12'] },
)
const second = await launchBrowser()
await pointAtServers(second.context, server.url)
const benPage = await second.context.newPage()
benPage.on('pageerror', (error) => pageErrors.push(`(second instructor) ${error.message}`))

await seedPodiums(server)
const ann = await podiumCaller(server, podiumPeople.ann)
const ben = await podiumCaller(server, podiumPeople.ben)

const stopwatch = (on = page) => on.getByTestId('instructor-stopwatch-display')
const seconds = async (on = page) => {
  const parts = (await stopwatch(on).textContent()).split(':').map(Number)
  return parts.reduce((total, part) => total * 60 + part, 0)
}
const podiumState = async () => (await ann.call('GET', `/self/podiums/${roomOne.id}`)).json.data
const activeSession = async () => (await ann.call('GET', '/self/podiums/active-session')).json.data

/** On the podium page of `on`: chooses Room 101, proceeds, and waits for its picture. */
async function previewRoomOne(on) {
  await on.getByRole('radio', { name: /Room 101/ }).click()
  await on.getByRole('button', { name: 'Proceed' }).click()
}
const previewShown = (on = page, name = 'Room 101') =>
  on.locator(`video[aria-label="Live preview from ${name}"]`).waitFor({ timeout: 30_000 })
const previewAway = (on) => on.getByTestId('podium-preview-away')
const endSession = async (on) => {
  await on.getByRole('button', { name: 'Stop recording' }).click()
  await on.getByRole('dialog', { name: 'End session?' }).getByRole('button', { name: 'End session' }).click()
}

let firstSessionId = null

try {
  await check('a student opening the podium page is sent to the dashboard', async () => {
    await logInOnPage(page, site.url, podiumPeople.stu.email, podiumPassword)
    assert.equal(await page.getByRole('button', { name: 'Podium' }).count(), 0)
    await page.goto(`${site.url}/instructorpodium`)
    await page.waitForURL((url) => url.pathname === '/dashboard')
    await page.getByRole('button', { name: /^Account - / }).click()
    await page.getByRole('menuitem', { name: 'Sign out' }).click()
    await page.waitForURL((url) => url.pathname === '/')
  })

  await check(
    'an instructor reaches the page from the sidebar, and choosing a podium gives the default title',
    async () => {
      await logInOnPage(page, site.url, podiumPeople.ann.email, podiumPassword)
      await page.getByRole('button', { name: 'Podium' }).click()
      await page.waitForURL((url) => url.pathname === '/instructorpodium')
      await page.getByRole('heading', { name: 'Podium Device Setup' }).waitFor()
      const title = page.getByLabel('Session title')
      await title.fill('Typed before choosing')
      await page.getByRole('radio', { name: /Room 101/ }).click()
      assert.match(await title.inputValue(), /^Room 101 - [A-Z][a-z]+ \d{1,2}, \d{4}$/)
      await title.fill('The water cycle')
    },
  )

  await check('Proceed shows the preview with the active camera and microphone chosen', async () => {
    await page.getByRole('button', { name: 'Proceed' }).click()
    await previewShown()
    await page.getByRole('heading', { name: 'Room 101' }).waitFor()
    assert.equal(await page.getByRole('combobox', { name: 'Camera' }).textContent(), 'Front camera')
    assert.equal(await page.getByRole('combobox', { name: 'Microphone' }).textContent(), 'Lectern microphone')
  })

  await check('start, pause and resume steer the podium, and the stopwatch follows', async () => {
    await page.getByRole('button', { name: 'Start recording' }).click()
    await page.getByRole('button', { name: 'Stop recording' }).waitFor()
    const session = await waitUntil('the recording on the server', activeSession)
    firstSessionId = session.sessionId
    assert.equal(session.title, 'The water cycle')
    await waitUntil('the stopwatch to run', async () => (await seconds()) >= 3, 30_000)
    await page.getByRole('button', { name: 'Pause recording' }).click()
    await page.getByRole('button', { name: 'Resume recording' }).waitFor()
    await waitUntil('the podium paused', async () => (await podiumState()).status === 'paused')
    const paused = await seconds()
    // Paused for as long as the server takes to confirm it twice: the clock stands meanwhile.
    await waitUntil('a second confirmation', async () => (await podiumState()).status === 'paused')
    assert.equal(await seconds(), paused)
    await page.getByRole('button', { name: 'Resume recording' }).click()
    await page.getByRole('button', { name: 'Pause recording' }).waitFor()
    await waitUntil('the podium recording again', async () => (await podiumState()).status === 'recording')
    await waitUntil('the stopwatch to run on', async () => (await seconds()) >= paused + 3, 30_000)
    assert.equal(await page.getByRole('combobox', { name: 'Camera' }).isDisabled(), true)
  })

  await check('a device error of the recording is shown once, however many polls see it', async () => {
    // Every toast that shows, however soon it goes again; its text is read at the end.
    await page.evaluate(() => {
      const seen = new Set()
      window.podiumToasts = () => [...seen].map((toast) => toast.textContent ?? '')
      new MutationObserver((changes) => {
        for (const change of changes)
          for (const node of change.addedNodes)
            if (node instanceof HTMLElement)
              for (const toast of [node, ...node.querySelectorAll('[data-sonner-toast]')])
                if (toast.matches('[data-sonner-toast]')) seen.add(toast)
      }).observe(document.body, { childList: true, subtree: true })
    })
    const raised = await server.api('POST', `/__test/podiums/${roomOne.id}/device-error`, {
      stage: 'camera',
      message: 'The camera stopped answering',
    })
    assert.equal(raised.status, 200, JSON.stringify(raised.json))
    const text = 'The Podium reported a problem (camera): The camera stopped answering'
    const alert = page.locator('[data-sonner-toast]').filter({ hasText: text }).first()
    await alert.waitFor({ timeout: 30_000 })
    // Held on screen by the pointer while the controls are tried: the alert hides none of them.
    await alert.hover()
    for (const name of ['Stop recording', 'Pause recording']) {
      const control = page.getByRole('button', { name })
      assert.equal(await control.isVisible(), true, `${name} is visible`)
      assert.equal(await control.isEnabled(), true, `${name} is enabled`)
      await control.click({ trial: true, timeout: 5_000 })
    }
    assert.equal(await alert.isVisible(), true, 'the alert is still shown')
    await page.mouse.move(0, 0)
    // The watchdog asks every ten seconds: two more polls see the same report.
    const polls = Date.now()
    await waitUntil('two more watchdog polls', async () => Date.now() - polls > 21_000, 40_000)
    const shown = await page.evaluate(() => window.podiumToasts())
    assert.equal(shown.filter((toast) => toast.includes(text)).length, 1, shown.join(' | '))
  })

  await check(
    'ending the session shows the processing notice until the session exists, and the session comes with the lecture transcribed',
    async () => {
      await page.getByRole('button', { name: 'Stop recording' }).click()
      await page.getByRole('dialog', { name: 'End session?' }).getByRole('button', { name: 'End session' }).click()
      const notice = page.getByRole('dialog', { name: 'Recording is being processed' })
      await notice.waitFor()
      assert.equal(await activeSession(), null)
      const detail = await waitForPodiumSession(ann, firstSessionId)
      assert.equal(detail.title, 'The water cycle')
      // The page looks at the session every ten seconds, and the notice goes by itself.
      await notice.waitFor({ state: 'detached', timeout: 60_000 })
      const words = await waitForTranscript(server, ann.token, detail.uploads[0].id, 240_000)
      const text = words.map((word) => word.text.toLowerCase()).join(' ')
      assert.match(text, /\b(water|cycle|rain|clouds|sea|ocean|oceans|rivers|lecture)\b/, text)
      // Staying on the page: the preview is still there to record again.
      await page.getByRole('button', { name: 'Start recording' }).waitFor()
      assert.equal(await stopwatch().textContent(), '0:00')
    },
  )

  await check(
    "a second instructor takes the busy podium over after typing its name; the first one's page says so",
    async () => {
      await page.getByRole('button', { name: 'Start recording' }).click()
      await page.getByRole('button', { name: 'Stop recording' }).waitFor()
      const taken = await waitUntil('the second recording on the server', activeSession)

      await logInOnPage(benPage, site.url, podiumPeople.ben.email, podiumPassword)
      await benPage.goto(`${site.url}/instructorpodium`)
      const row = benPage.getByRole('radio', { name: /Room 101/ })
      await row.filter({ hasText: 'Recording' }).waitFor()
      await previewRoomOne(benPage)
      const dialog = benPage.getByRole('dialog', { name: 'Take over this Podium?' })
      await dialog.waitFor()
      const confirm = dialog.getByRole('button', { name: 'Stop & take over' })
      assert.equal(await confirm.isDisabled(), true)
      await dialog.getByLabel(/Type the Podium name to confirm/).fill('  room 101 ')
      await confirm.click()
      await previewShown(benPage)
      await dialog.waitFor({ state: 'detached' })
      // The taker records at once: the first one's next look at the podium sees another session.
      await benPage.getByRole('button', { name: 'Start recording' }).click()
      await benPage.getByRole('button', { name: 'Stop recording' }).waitFor()

      const alert = page.getByRole('dialog', { name: 'Podium taken over' })
      await alert.waitFor({ timeout: 60_000 })
      assert.match(await alert.textContent(), /Your recording up to that point is being saved/)
      await alert.getByRole('button', { name: 'OK' }).click()
      await page.getByRole('heading', { name: 'Podium Device Setup' }).waitFor()
      const saved = await waitForPodiumSession(ann, taken.sessionId)
      assert.equal(saved.title, 'The water cycle')
    },
  )

  await check(
    "the dashboard banner's View session resumes a recording running on Lab B, its clock counting from its start",
    async () => {
      const started = await ann.call('POST', '/self/sessions/start-podium-recording', {
        podiumId: labB.id,
        title: 'Titration',
      })
      assert.equal(started.status, 201, JSON.stringify(started.json))
      await page.goto(`${site.url}/dashboard`)
      const banner = page.getByRole('status').filter({ hasText: 'You have a Podium recording active' })
      await banner.getByRole('button', { name: 'View session' }).click()
      await page.getByRole('button', { name: 'Stop recording' }).waitFor({ timeout: 30_000 })
      await page.locator('video[aria-label="Live preview from Lab B"]').waitFor({ timeout: 30_000 })
      await page.waitForURL((url) => url.pathname === '/instructorpodium' && !url.searchParams.has('resume'))
      await waitUntil('the stopwatch to run from the start', async () => (await seconds()) >= 1, 30_000)
      await page.getByRole('button', { name: 'Stop recording' }).click()
      await page.getByRole('dialog', { name: 'End session?' }).getByRole('button', { name: 'End session' }).click()
      await page
        .getByRole('dialog', { name: 'Recording is being processed' })
        .getByRole('button', { name: 'Go to dashboard' })
        .click()
      await page.waitForURL((url) => url.pathname === '/dashboard')
      await waitForPodiumSession(ann, started.json.data.sessionId)
    },
  )

  await check(
    "opened from a shared folder's record action, the page files its recording into that folder",
    async () => {
      const folder = await ann.call('POST', '/self/folders', { title: 'Chemistry', isShared: true })
      assert.equal(folder.status, 201, JSON.stringify(folder.json))
      const folderId = folder.json.data.id
      await page.goto(`${site.url}/instructorpodium?sharedfolder=${folderId}`)
      await page.getByRole('radio', { name: /Lab B/ }).click()
      await page.getByRole('button', { name: 'Proceed' }).click()
      await page.locator('video[aria-label="Live preview from Lab B"]').waitFor({ timeout: 30_000 })
      await page.getByRole('button', { name: 'Start recording' }).click()
      const session = await waitUntil('the recording on the server', activeSession)
      await page.getByRole('button', { name: 'Stop recording' }).click()
      await page.getByRole('dialog', { name: 'End session?' }).getByRole('button', { name: 'End session' }).click()
      await page.getByRole('dialog', { name: 'Recording is being processed' }).waitFor()
      const detail = await waitForPodiumSession(ann, session.sessionId)
      assert.equal(detail.folderId, folderId)
    },
  )

  await check(
    'while recording, a podium out of reach for 4 s keeps "Stop recording" throughout, its preview comes back, and Stop ends the recording into a session',
    async () => {
      // Ben's recording on Room 101 runs on from the take-over.
      const recording = await waitUntil('Ben recording', async () => {
        const answer = await ben.call('GET', '/self/podiums/active-session')
        return answer.json.data
      })
      // Looked at on every tick of the page itself, so that no moment without the button is missed.
      await benPage.evaluate(() => {
        const looks = { count: 0, missing: 0 }
        const stopShown = () =>
          [...document.querySelectorAll('button')].some(
            (button) => button.textContent === 'Stop recording' && button.checkVisibility(),
          )
        const timer = setInterval(() => {
          looks.count += 1
          if (!stopShown()) looks.missing += 1
        }, 20)
        window.stopLooking = () => {
          clearInterval(timer)
          return looks
        }
      })
      await setPodiumOnline(server, roomOne.id, false)
      const away = Date.now()
      await previewAway(benPage).filter({ hasText: 'Lost connection to preview stream.' }).waitFor()
      await previewAway(benPage).filter({ hasText: 'Trying to reconnect…' }).waitFor()
      await waitUntil('four seconds out of reach', async () => Date.now() - away >= 4_000)
      await setPodiumOnline(server, roomOne.id, true)
      await previewAway(benPage).waitFor({ state: 'detached', timeout: 60_000 })
      assert.equal(await benPage.locator('video[aria-label="Live preview from Room 101"]').isVisible(), true)
      const looks = await benPage.evaluate(() => window.stopLooking())
      assert.ok(looks.count > 50, `looked ${looks.count} times`)
      assert.equal(looks.missing, 0, `"Stop recording" was missing at ${looks.missing} of ${looks.count} looks`)
      await endSession(benPage)
      await benPage.getByRole('dialog', { name: 'Recording is being processed' }).waitFor()
      await waitForPodiumSession(ben, recording.sessionId)
    },
  )

  await check(
    'while previewing, another instructor starting on the podium shows the take-over path, not a spinner',
    async () => {
      const notice = benPage.getByRole('dialog', { name: 'Recording is being processed' })
      await notice.waitFor({ state: 'detached', timeout: 60_000 })
      await benPage.getByRole('button', { name: 'Start recording' }).waitFor()
      const started = await ann.call('POST', '/self/sessions/start-podium-recording', {
        podiumId: roomOne.id,
        title: 'Ann again',
      })
      assert.equal(started.status, 201, JSON.stringify(started.json))
      await previewAway(benPage)
        .filter({ hasText: 'Another user is recording on this Podium. Start recording to take it over.' })
        .waitFor({ timeout: 30_000 })
      assert.equal(await benPage.getByTestId('podium-preview-status').count(), 0)
      await benPage.getByRole('button', { name: 'Start recording' }).click()
      const dialog = benPage.getByRole('dialog', { name: 'Take over this Podium?' })
      await dialog.waitFor()
      await dialog.getByRole('button', { name: 'Cancel' }).click()
      await dialog.waitFor({ state: 'detached' })
      // Once the podium is free again, the preview comes back by itself.
      await ann.call('POST', `/self/sessions/${started.json.data.sessionId}/stop-podium-recording`, {
        podiumId: roomOne.id,
      })
      await previewAway(benPage).waitFor({ state: 'detached', timeout: 60_000 })
      await waitForPodiumSession(ann, started.json.data.sessionId)
    },
  )

  await check('a recording the podium wrote nothing of: the processing notice says so and closes', async () => {
    const started = await server.api('POST', `/__test/podiums/${labB.id}/start-recording`, {
      user: podiumPeople.ann.email,
      title: 'Nothing to keep',
      writesNothing: true,
    })
    assert.equal(started.status, 201, JSON.stringify(started.json))
    await page.goto(`${site.url}/instructorpodium?resume=${labB.id}`)
    await endSession(page)
    const notice = page.getByRole('dialog', { name: 'Recording is being processed' })
    await notice.waitFor()
    await page
      .locator('[data-sonner-toast]')
      .filter({ hasText: 'The Podium reported a problem (upload): Nothing was recorded.' })
      .waitFor({ timeout: 60_000 })
    await notice.waitFor({ state: 'detached' })
  })

  await check(
    'resume of an idle podium previews it; of one recording for another instructor, offers the take-over; of an unknown one, says so',
    async () => {
      await page.goto(`${site.url}/instructorpodium?resume=${labB.id}`)
      await previewShown(page, 'Lab B')
      await page.waitForURL((url) => !url.searchParams.has('resume'))

      const theirs = await ben.call('POST', '/self/sessions/start-podium-recording', {
        podiumId: labB.id,
        title: 'Ben on Lab B',
      })
      assert.equal(theirs.status, 201, JSON.stringify(theirs.json))
      await page.goto(`${site.url}/instructorpodium?resume=${labB.id}`)
      const dialog = page.getByRole('dialog', { name: 'Take over this Podium?' })
      await dialog.waitFor({ timeout: 30_000 })
      await dialog.getByRole('button', { name: 'Cancel' }).click()
      await ben.call('POST', `/self/sessions/${theirs.json.data.sessionId}/stop-podium-recording`, {
        podiumId: labB.id,
      })

      await page.goto(`${site.url}/instructorpodium?resume=${crypto.randomUUID()}`)
      await page
        .locator('[data-sonner-toast]')
        .filter({ hasText: 'That Podium session is no longer available to resume.' })
        .waitFor({ timeout: 30_000 })
      await page.getByRole('heading', { name: 'Podium Device Setup' }).waitFor()
    },
  )

  await check('no page errors', async () => assert.deepEqual(pageErrors, []))
} finally {
  await second.close()
  await stop()
  finish()
}
