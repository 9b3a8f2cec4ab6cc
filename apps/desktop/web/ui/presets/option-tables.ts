import { PanelId, type BookmarkColour } from '../../core/records'
import { themeTokens } from '../theme/tokens'

export const playbackRates = [0.5, 0.75, 1, 1.25, 1.5, 1.75, 2] as const

export const validPanelIds: ReadonlySet<string> = new Set<string>(PanelId.options)

export const speakerTextClasses: readonly string[] = Array.from({ length: 10 }, () => 'text-surface-white')

const speakerColours = themeTokens.color.speaker
export const speakerColourOptions: readonly string[] = [
  themeTokens.color['surface-white'],
  speakerColours[1],
  speakerColours[2],
  speakerColours[3],
  speakerColours[4],
  speakerColours[5],
  speakerColours[6],
  speakerColours[7],
  speakerColours[8],
  speakerColours[9],
  speakerColours[10],
]

export interface BookmarkColourOption {
  value: BookmarkColour
  label: string
  token: string
}

const bookmarkTokens = themeTokens.color.bookmark
export const bookmarkColourOptions: readonly BookmarkColourOption[] = [
  { value: 'red', label: 'Red', token: bookmarkTokens.red },
  { value: 'orange', label: 'Orange', token: bookmarkTokens.orange },
  { value: 'yellow', label: 'Yellow', token: bookmarkTokens.yellow },
  { value: 'green', label: 'Green', token: bookmarkTokens.green },
  { value: 'blue', label: 'Blue', token: bookmarkTokens.blue },
  { value: 'purple', label: 'Purple', token: bookmarkTokens.purple },
]

/** The token a bookmark is drawn with; colours outside the table draw blue. */
export function bookmarkColourToken(colour: string): string {
  return bookmarkColourOptions.find((option) => option.value === colour)?.token ?? bookmarkTokens.blue
}

export const captionSizeOptions = [
  { value: 'small', label: 'S', ariaLabelKey: 'session.captionSizeSmallAriaLabel' },
  { value: 'medium', label: 'M', ariaLabelKey: 'session.captionSizeMediumAriaLabel' },
  { value: 'large', label: 'L', ariaLabelKey: 'session.captionSizeLargeAriaLabel' },
  { value: 'xl', label: 'XL', ariaLabelKey: 'session.captionSizeXlAriaLabel' },
] as const

export const captionPositionOptions = [
  {
    value: 'bottom',
    labelKey: 'session.captionPositionBottom',
    ariaLabelKey: 'session.captionPositionBottomAriaLabel',
  },
  { value: 'top', labelKey: 'session.captionPositionTop', ariaLabelKey: 'session.captionPositionTopAriaLabel' },
] as const

/** The study assistant's orb is painted with these two. */
export const brandColours = ['#D2C0E1', '#9767B7'] as const
