// The signed-in pages in Debian's Chromium against a local talvane-server, each checked by
// axe-core against WCAG 2.1 A and AA in the light and the dark theme: an instructor with
// sessions in and out of folders, a folder shared with a student, an archived session and a
// transcribed recording. Any rule a page breaks fails the journey, named with its nodes.
import assert from 'node:assert/strict'
import { mkdtemp, rm } from 'node:fs/promises'
import { createRequire } from 'node:module'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { apiSignIn, callWithToken, logInOnPage, seedOrganisation } from './lib/accounts.mjs'
import { chromiumArgs } from './lib/browser.mjs'
import { startBrowserJourney } from './lib/browser-journey.mjs'
import { createChecks } from './lib/checks.mjs'
import { uploadRecordingSession, waitForTranscript } from './lib/session-upload.mjs'
import { makeSpeechClip } from './lib/speech-clip.mjs'

const axeScript = createRequire(import.meta.url).resolve('axe-core/axe.min.js')
const wcag21 = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']

const { check, finish } = createChecks('accessibility')
const { server, site, page, pageErrors, stop } = await startBrowserJourney(
  'accessibility',
  {
    args: [...chromiumArgs, '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'],
    permissions: ['microphone'],
  },
  { withCollab: true },
)
const workDir = await mkdtemp(join(tmpdir(), 'talvane-accessibility-'))

const password = 'Corr3ct-Horse'
const instructor = { email: 'alma.access@example.com', firstName: 'Alma', lastName: 'Access' }
const student = { email: 'stig.student@example.com', firstName: 'Stig', lastName: 'Student' }
const inFolder = ['Cells', 'Genetics', 'Evolution']
const loose = ['Enzymes', 'Proteins', 'Membranes']
const archived = 'Old seminar'

const seeded = await server.api('POST', '/__test/seed', {
  accounts: [instructor, student].map((person) => ({ ...person, password })),
  sessions: [...inFolder, ...loose, archived].map((title, index) => ({
    id: `access-${index + 1}`,
    owner: instructor.email,
    title,
  })),
})
assert.equal(seeded.status, 200, JSON.stringify(seeded.json))
await seedOrganisation(server, [
  [instructor, 'instructor'],
  [student, 'student'],
])
const owner = await apiSignIn(server, instructor.email, password)
const learner = await apiSignIn(server, student.email, password)
const callAs = async (method, path, body) => {
  const answer = await callWithToken(server, owner.token, method, path, body)
  assert.ok(answer.status < 300, `${method} ${path} answered ${answer.status}: ${JSON.stringify(answer.json)}`)
  return answer.json?.data
}

// Biology holds three sessions and is shared with the student; Chemistry is empty.
const biology = await callAs('POST', '/self/folders', { title: 'Biology', localFolderId: 'access-biology' })
const chemistry = await callAs('POST', '/self/folders', { title: 'Chemistry', localFolderId: 'access-chemistry' })
for (let n = 1; n <= inFolder.length; n += 1)
  await callAs('PUT', `/self/sessions/access-${n}`, { folderId: biology.id })
await callAs('POST', `/self/folders/${biology.id}/access`, { role: 'viewer', grants: [{ userId: learner.id }] })
await callAs('PUT', `/self/sessions/access-${inFolder.length + loose.length + 1}/archive`, {})
// A spoken recording, transcribed by the server, for the session page.
const clip = await makeSpeechClip(workDir, 'Plants turn sunlight into sugar. The leaves hold the green pigment.')
const recorded = await uploadRecordingSession(server, owner.token, {
  title: 'Photosynthesis',
  file: clip,
  durationMs: 6_000,
})
await waitForTranscript(server, owner.token, recorded.uploadId)

const main = page.locator('#main-content')
const viewer = page.getByTestId('session-viewer')
const row = (title) => main.getByRole('row', { name: new RegExp(`^${title}\\b`) }).first()

// The signed-in pages, each with what shows it has its content: the dashboard, all sessions, the
// archive, a folder shared and one private and empty, the record, upload, session and profile pages.
const pages = [
  { name: 'dashboard', path: '/dashboard', ready: () => row('Biology').waitFor() },
  { name: 'all sessions', path: '/sessions', ready: () => row('Enzymes').waitFor() },
  { name: 'archive', path: '/archive', ready: () => main.getByText(archived).first().waitFor() },
  { name: 'shared folder', path: `/folder/${biology.id}`, ready: () => row('Cells').waitFor() },
  {
    name: 'empty private folder',
    path: `/folder/${chemistry.id}`,
    ready: () => page.getByRole('button', { name: 'Share folder with others' }).waitFor(),
  },
  {
    name: 'record',
    path: '/record',
    ready: () => page.getByRole('toolbar', { name: 'Recording controls' }).waitFor(),
  },
  {
    name: 'upload',
    path: '/upload',
    ready: () => page.getByLabel('Select file to upload').waitFor({ state: 'attached' }),
  },
  {
    name: 'session',
    path: `/session/${recorded.sessionId}`,
    ready: async () => {
      await viewer.locator('[data-testid="transcript-words"]:not([hidden]) span[id]').first().waitFor()
      await viewer.locator('[data-testid="note-editor"][data-state="ready"]').waitFor()
    },
  },
  { name: 'profile', path: '/profile', ready: () => main.getByText(instructor.email, { exact: true }).waitFor() },
]

/** Opens a page, waits for its content and for every animation that ends to have ended. */
async function open({ path, ready }) {
  await page.goto(`${site.url}${path}`)
  await page.waitForURL((url) => url.pathname === path)
  await ready()
  await page.evaluate(() => document.fonts.ready)
  await page.waitForFunction(() =>
    document
      .getAnimations()
      .every((animation) => animation.playState !== 'running' || animation.effect?.getTiming().iterations === Infinity),
  )
}

/** axe-core's WCAG 2.1 A/AA violations on the page, each as its rule, impact and nodes. */
async function violations() {
  await page.addScriptTag({ path: axeScript })
  return page.evaluate(async (tags) => {
    const axe = /** @type {any} */ (window).axe
    const results = await axe.run(document, { runOnly: { type: 'tag', values: tags }, resultTypes: ['violations'] })
    return results.violations.map((violation) => ({
      rule: violation.id,
      impact: violation.impact,
      help: violation.help,
      nodes: violation.nodes.map((node) => ({ target: node.target.join(' '), summary: node.failureSummary })),
    }))
  }, wcag21)
}

function describe(found) {
  return found
    .map(
      (violation) =>
        `${violation.rule} (${violation.impact}): ${violation.help}\n` +
        violation.nodes.map((node) => `  ${node.target}\n    ${node.summary.split('\n').join('\n    ')}`).join('\n'),
    )
    .join('\n')
}

try {
  await check('the instructor signs in', async () => {
    await logInOnPage(page, site.url, instructor.email, password)
  })

  for (const theme of ['light', 'dark']) {
    await page.evaluate((chosen) => localStorage.setItem('qv-theme', chosen), theme)
    for (const shown of pages) {
      await check(`${theme}: the ${shown.name} page breaks no WCAG 2.1 A/AA rule`, async () => {
        await open(shown)
        const dark = await page.evaluate(() => document.documentElement.classList.contains('dark'))
        assert.equal(dark, theme === 'dark', `the page is not in the ${theme} theme`)
        const found = await violations()
        assert.equal(found.length, 0, describe(found))
      })
    }
  }

  await check('no script errors on the way', async () => {
    assert.deepEqual(pageErrors, [])
  })
} finally {
  await stop()
  await rm(workDir, { recursive: true, force: true })
  finish()
}
