import { describe, expect, it } from 'vitest'
import { captionOverlayVisible, toggledCaptionOverride } from './captionOverlayRule'

describe('the caption overlay rule', () => {
  it.each([
    [null, false, true],
    [null, true, false],
    [true, true, true],
    [false, false, false],
  ])('override %s, transcript open %s: shown %s', (override, transcriptOpen, shown) => {
    expect(captionOverlayVisible(override, transcriptOpen)).toBe(shown)
  })

  it('sets the override only where it differs from the default', () => {
    // Transcript open, overlay hidden by default: switching it on needs the override.
    expect(toggledCaptionOverride(false, true)).toBe(true)
    // Switching it off again is the default: the override is cleared.
    expect(toggledCaptionOverride(true, true)).toBeNull()
    // Transcript closed: off needs the override, on again clears it.
    expect(toggledCaptionOverride(true, false)).toBe(false)
    expect(toggledCaptionOverride(false, false)).toBeNull()
  })
})
