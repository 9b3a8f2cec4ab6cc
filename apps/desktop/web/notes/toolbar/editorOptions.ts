import { themeTokens } from '../../ui'

export interface ColourOption {
  label: string
  /** What the note stores: the theme variable, so the colour follows the theme. */
  value: string
}

export const editorFontSizes = [8, 9, 10, 11, 12, 14, 18, 24, 30, 36, 48, 60, 72, 96] as const
export const editorZoomLevels = [50, 75, 100, 125, 150, 175, 200] as const
/** A note's base size; text without a size of its own shows this. */
export const baseFontSize = '11pt'

export const fontSizeOptions = editorFontSizes.map((size) => ({ label: String(size), value: `${size}pt` }))
export const zoomOptions = editorZoomLevels.map((zoom) => ({ label: `${zoom}%`, value: String(zoom) }))
export const headingOptions = [
  { label: 'Normal', value: 'paragraph' },
  { label: 'H1', value: '1' },
  { label: 'H2', value: '2' },
  { label: 'H3', value: '3' },
]

const highlight = themeTokens.color.highlight
export const highlightColourOptions: readonly ColourOption[] = [
  { label: 'Yellow', value: highlight.yellow },
  { label: 'Blue', value: highlight.blue },
  { label: 'Green', value: highlight.green },
  { label: 'Pink', value: highlight.pink },
  { label: 'Purple', value: highlight.purple },
  { label: 'Orange', value: highlight.orange },
  { label: 'Teal', value: highlight.teal },
  { label: 'Lavender', value: highlight.lavender },
  { label: 'Coral', value: highlight.coral },
  { label: 'Mint', value: highlight.mint },
  { label: 'Cream', value: highlight.cream },
  { label: 'Lime', value: highlight.lime },
]

const text = themeTokens.color.editor.text
export const textColourOptions: readonly ColourOption[] = [
  { label: 'White', value: text.white },
  { label: 'Light grey', value: text['light-grey'] },
  { label: 'Grey', value: text.grey },
  { label: 'Dark grey', value: text['dark-grey'] },
  { label: 'Charcoal', value: text.charcoal },
  { label: 'Black', value: text.black },
  { label: 'Red', value: text.red },
  { label: 'Orange', value: text.orange },
  { label: 'Yellow', value: text.yellow },
  { label: 'Green', value: text.green },
  { label: 'Blue', value: text.blue },
  { label: 'Violet', value: text.violet },
  { label: 'Pink', value: text.pink },
  { label: 'Burnt orange', value: text['burnt-orange'] },
  { label: 'Gold', value: text.gold },
  { label: 'Forest', value: text.forest },
  { label: 'Navy', value: text.navy },
  { label: 'Deep purple', value: text['deep-purple'] },
]
