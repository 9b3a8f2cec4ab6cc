import type { RegisterableHotkey } from '@tanstack/react-hotkeys'

// The bracketed tags a captioner inserts into live captions. Labels, hotkeys and groups are
// shown untranslated in every display language.

export interface CaptionerTag {
  key: string
  label: string
  hotkey: RegisterableHotkey & string
  group: 'Speech' | 'Sound'
}

export const captionerTags: readonly CaptionerTag[] = [
  { key: 'inaudible', label: '[inaudible]', hotkey: 'Alt+I', group: 'Speech' },
  { key: 'crosstalk', label: '[crosstalk]', hotkey: 'Alt+C', group: 'Speech' },
  { key: 'foreign', label: '[foreign]', hotkey: 'Alt+F', group: 'Speech' },
  { key: 'silence', label: '[silence]', hotkey: 'Alt+S', group: 'Sound' },
  { key: 'laughter', label: '[laughter]', hotkey: 'Alt+L', group: 'Sound' },
  { key: 'music', label: '[music]', hotkey: 'Alt+M', group: 'Sound' },
  { key: 'applause', label: '[applause]', hotkey: 'Alt+A', group: 'Sound' },
  { key: 'coughs', label: '[coughs]', hotkey: 'Alt+O', group: 'Sound' },
  { key: 'sneeze', label: '[sneeze]', hotkey: 'Alt+V', group: 'Sound' },
  { key: 'cries', label: '[cries]', hotkey: 'Alt+R', group: 'Sound' },
  { key: 'typing', label: '[typing]', hotkey: 'Alt+T', group: 'Sound' },
  { key: 'noise', label: '[noise interruption]', hotkey: 'Alt+B', group: 'Sound' },
]

/** The tag a key combination inserts; every combination the popover lists is bound. */
export function tagForHotkey(hotkey: string): CaptionerTag | undefined {
  return captionerTags.find((tag) => tag.hotkey.toLowerCase() === hotkey.toLowerCase())
}
