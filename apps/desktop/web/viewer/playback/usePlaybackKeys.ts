import { useEffect, useRef } from 'react'
import { useOnboardingTour } from '../../account'

/** What the playback keys do: the part of the media playback controller they drive. */
export interface PlaybackKeyActions {
  isPlaying: boolean
  handlePlay: () => void
  handlePause: () => void
  handleSkipBack: () => void
  handleSkipForward: () => void
  handleToggleMute: () => void
}

const buttonInputTypes = new Set(['button', 'submit', 'reset'])

/** Whether typing goes to this element: then K, J, L and M are letters, not playback keys. */
export function takesTyping(element: EventTarget | Element | null): boolean {
  if (!(element instanceof HTMLElement)) return false
  if (element instanceof HTMLInputElement) return !buttonInputTypes.has(element.type)
  if (element instanceof HTMLTextAreaElement || element instanceof HTMLSelectElement) return true
  return (
    element.isContentEditable ||
    element.closest('[contenteditable=""], [contenteditable="true"], [contenteditable="plaintext-only"]') !== null
  )
}

/** K plays or pauses, J and L skip ten seconds, M mutes; anywhere but where the user types. */
export function usePlaybackKeys(controller: PlaybackKeyActions): void {
  const { running } = useOnboardingTour()
  const latest = useRef(controller)
  latest.current = controller

  useEffect(() => {
    if (running) return
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) return
      if (takesTyping(event.target) || takesTyping(document.activeElement)) return
      const playback = latest.current
      const actions: Record<string, () => void> = {
        k: () => (playback.isPlaying ? playback.handlePause() : playback.handlePlay()),
        j: playback.handleSkipBack,
        l: playback.handleSkipForward,
        m: playback.handleToggleMute,
      }
      const action = actions[event.key.toLowerCase()]
      if (!action) return
      event.preventDefault()
      action()
    }
    window.addEventListener('keydown', onKeyDown)
    return () => window.removeEventListener('keydown', onKeyDown)
  }, [running])
}
