/** Shown when the user said so, or by default while the transcript panel is closed. */
export function captionOverlayVisible(override: boolean | null, transcriptOpen: boolean): boolean {
  return override ?? !transcriptOpen
}

/** The override after a toggle: cleared when the new visibility is what the default gives anyway. */
export function toggledCaptionOverride(visible: boolean, transcriptOpen: boolean): boolean | null {
  const next = !visible
  return next === !transcriptOpen ? null : next
}
