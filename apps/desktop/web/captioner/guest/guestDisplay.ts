import { useCallback, useEffect, useState } from 'react'
import { readStored, writeStored } from '../chat/useCaptionDisplayPrefs'

// The caption colours and fonts a guest may choose; labels are shown untranslated.
export const captionFontColors = [
  { id: 'default', label: 'Default', value: null },
  { id: 'yellow', label: 'Yellow', value: '#fde68a' },
  { id: 'lime', label: 'Lime', value: '#86efac' },
  { id: 'blue', label: 'Sky blue', value: '#93c5fd' },
  { id: 'orange', label: 'Orange', value: '#fdba74' },
  { id: 'white', label: 'White', value: '#ffffff' },
] as const

export const captionFontFamilies = [
  { id: 'default', label: 'Default', value: null },
  { id: 'comic-sans', label: 'Comic Sans', value: "'Comic Sans MS', Comic Sans, cursive" },
  { id: 'georgia', label: 'Georgia', value: "Georgia, 'Times New Roman', serif" },
  { id: 'monospace', label: 'Monospace', value: "'Courier New', Courier, monospace" },
] as const

export type CaptionFontColorId = (typeof captionFontColors)[number]['id']
export type CaptionFontFamilyId = (typeof captionFontFamilies)[number]['id']

export const guestFontSizeKey = 'qv-captions-font-size'
export const guestAutoScrollKey = 'qv-captions-auto-scroll'
export const guestFontColorKey = 'qv-captions-font-color'
export const guestFontFamilyKey = 'qv-captions-font-family'
export const guestFontBoldKey = 'qv-captions-font-bold'

export function storedColor(value: string | null): CaptionFontColorId {
  return captionFontColors.find((colour) => colour.id === value)?.id ?? 'default'
}

export function storedFamily(value: string | null): CaptionFontFamilyId {
  return captionFontFamilies.find((family) => family.id === value)?.id ?? 'default'
}

/** The style both caption views apply: the chosen colour, font and weight. */
export function captionStyle(colorId: CaptionFontColorId, familyId: CaptionFontFamilyId, bold: boolean) {
  const color = captionFontColors.find((colour) => colour.id === colorId)?.value
  const fontFamily = captionFontFamilies.find((family) => family.id === familyId)?.value
  return {
    ...(color ? { color } : {}),
    ...(fontFamily ? { fontFamily } : {}),
    ...(bold ? { fontWeight: 700 } : {}),
  }
}

/** The guest's colour, font and bold choices, read defensively and written back at once. */
export function useGuestCaptionStyle() {
  const [fontColorId, setColor] = useState(() => storedColor(readStored(guestFontColorKey)))
  const [fontFamilyId, setFamily] = useState(() => storedFamily(readStored(guestFontFamilyKey)))
  const [fontBold, setBold] = useState(() => readStored(guestFontBoldKey) === 'true')
  useEffect(() => writeStored(guestFontColorKey, fontColorId), [fontColorId])
  useEffect(() => writeStored(guestFontFamilyKey, fontFamilyId), [fontFamilyId])
  useEffect(() => writeStored(guestFontBoldKey, fontBold ? 'true' : 'false'), [fontBold])
  const toggleFontBold = useCallback(() => setBold((bold) => !bold), [])
  return {
    fontColorId,
    setFontColorId: setColor,
    fontFamilyId,
    setFontFamilyId: setFamily,
    fontBold,
    toggleFontBold,
    style: captionStyle(fontColorId, fontFamilyId, fontBold),
  }
}
