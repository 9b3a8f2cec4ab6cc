import { useHotkeys } from '@tanstack/react-hotkeys'
import { captionerTags } from '../../captions'

/**
 * Alt plus a tag's letter inserts that tag; off while the tour runs (the provider's default)
 * and while typing in a field or editor. Inserting does nothing unless captioning is active.
 */
export function useCaptionTagHotkeys(insertCaptionerTag: (label: string) => void): void {
  useHotkeys(
    captionerTags.map((tag) => ({
      hotkey: tag.hotkey,
      callback: () => insertCaptionerTag(tag.label),
      options: { ignoreInputs: true },
    })),
  )
}
