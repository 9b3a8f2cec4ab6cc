// Test-only: the exports of notes and transcripts, reachable from a test's script in a page
// of the desktop host. Each export runs in the background, since the host's save dialog waits
// for a person; `outcome` tells how the last one ended. Built as one classic script by
// e2e/lib/page-script.mjs; never part of the shipped front end.
import { exportNotesDocx } from '../../writing/exports/exportNotesDocx'
import { exportTranscriptTxt } from '../../writing/exports/exportTranscriptTxt'
import { fixtureNoteHtml } from '../../writing/exports/testing/fixtureNote'
import type { TranscriptWord } from '../../sessions/api/voicesApi'

type Outcome = { state: 'running' } | { state: 'saved' } | { state: 'failed'; error: string }

let outcome: Outcome | null = null

function start(work: () => Promise<void>) {
  if (outcome?.state === 'running') throw new Error('an export is running')
  outcome = { state: 'running' }
  work().then(
    () => (outcome = { state: 'saved' }),
    (error: unknown) =>
      (outcome = {
        state: 'failed',
        error: error instanceof Error ? `${error.name}: ${error.message}` : String(error),
      }),
  )
  return true
}

Object.assign(window, {
  exportHarness: {
    transcriptTxt: (words: TranscriptWord[], title: string) => start(() => exportTranscriptTxt(words, title)),
    fixtureNoteDocx: (fileName: string) => start(() => exportNotesDocx(fixtureNoteHtml, fileName)),
    outcome: () => outcome,
  },
})
