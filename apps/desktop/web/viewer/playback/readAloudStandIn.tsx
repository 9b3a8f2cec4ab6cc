// STAND-IN for the read-aloud player and its strip: they come with reading voices.
export interface ReadAloudPlayerState {
  active: boolean
  loading: boolean
  isPlaying: boolean
  sourceLabel: string | null
  voiceName: string | null
  request: (fetchAudioUrl: () => Promise<string>, sourceLabel: string, voiceName?: string | null) => Promise<boolean>
  toggle: () => void
  stop: () => void
}

const idle: ReadAloudPlayerState = {
  active: false,
  loading: false,
  isPlaying: false,
  sourceLabel: null,
  voiceName: null,
  request: async () => false,
  toggle: () => {},
  stop: () => {},
}

/** STAND-IN: never plays; every request reports failure. */
export function useReadAloudPlayer(): ReadAloudPlayerState {
  return idle
}

/** STAND-IN: shows nothing while the player is never active. */
export function ReadAloudStatusStrip(_props: { state: ReadAloudPlayerState }) {
  return null
}
