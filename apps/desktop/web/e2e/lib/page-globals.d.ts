// What the test-only pages hang on their window for the journeys to drive (see each page's main.tsx).
interface Window {
  noteEditor: any
  imagesWithoutAltText: any
  recorderHarness: any
  viewerPage: any
  podiumPreviewPage: any
  podiumHarness: any
  podiumToasts: () => string[]
  __talvaneMedia: any
  __sharedVideo: HTMLVideoElement | null
  __microphones: MediaStream[]
}
