import { useHotkeys } from '@tanstack/react-hotkeys'
import { captionerTags, type CaptionerTag } from '../../captions'

// The recording view binds six tags to keys; the popover offers the other six without.
const recordingViewKeys = new Set(['Alt+I', 'Alt+C', 'Alt+S', 'Alt+L', 'Alt+M', 'Alt+A'])
export const recordingViewTags: readonly CaptionerTag[] = captionerTags.filter((tag) =>
  recordingViewKeys.has(tag.hotkey),
)

/**
 * Alt plus a tag's letter inserts that tag, for each of `tags`; off while the tour runs (the
 * provider's default) and while typing in a field or editor. Inserting does nothing unless
 * captioning is active.
 */
export function useCaptionTagHotkeys(insertCaptionerTag: (label: string) => void, tags: readonly CaptionerTag[]): void {
  useHotkeys(
    tags.map((tag) => ({
      hotkey: tag.hotkey,
      callback: () => insertCaptionerTag(tag.label),
      options: { ignoreInputs: true },
    })),
  )
}
