// What the test-only pages hang on their window for the journeys to drive (see each page's main.tsx).
interface Window {
  noteEditor: any
  imagesWithoutAltText: any
  recorderHarness: any
  viewerPage: any
  podiumPreviewPage: any
  podiumHarness: any
  podiumToasts: () => string[]
  /** Ends the podium page journey's looks at "Stop recording": how many there were, and how many missed it. */
  stopLooking: () => { count: number; missing: number }
  /** Agent conversations a journey holds open to fill the server's limit. */
  heldConversations: WebSocket[]
  __talvaneMedia: any
  /** The addresses of every media element the settings journey saw start. */
  __talvanePlayed: string[]
  /** Each start of a media element the session viewer's checks saw: when, from where, how soon it moved on. */
  __talvanePlays: { at: number; from: number; movedAfterMs: number | null; events: string[] }[]
  __sharedVideo: HTMLVideoElement | null
  __microphones: MediaStream[]
  /** Set `blobs` or `chunks` true and those writes into the recovery cache fail (e2e/lib/recovery-cache.mjs). */
  __failRecoveryWrites: { blobs: boolean; chunks: boolean }
  /** Set true and the recovery cache cannot be opened (the captioner journey). */
  __recoveryCacheUnreadable: boolean
  __presses: { label: string; at: number }[]
  /** Every recorder the page made, each with what it gave (e2e/lib/browser.mjs keepMediaRecorders). */
  __mediaRecorders: (MediaRecorder & { __chunks: Blob[] })[]
  /** Set true and the next screen share fails to start. */
  __failNextShare: boolean
}
