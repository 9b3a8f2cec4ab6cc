// The caption tags, text sizes and speech languages the caption screens share. Labels,
// hotkeys, group names and language names are shown untranslated in every language.
import type { RegisterableHotkey } from '@tanstack/react-hotkeys'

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

/** The tags by group, groups in order of first appearance, rows in table order. */
export function groupCaptionerTags(tags: readonly CaptionerTag[]): [string, CaptionerTag[]][] {
  const groups = new Map<string, CaptionerTag[]>()
  for (const tag of tags) groups.set(tag.group, [...(groups.get(tag.group) ?? []), tag])
  return [...groups]
}

export const captionerTagGroups = groupCaptionerTags(captionerTags)

export interface CaptionerFontSize {
  label: string
  sizeClass: 'text-xl' | 'text-2xl' | 'text-3xl'
  titleKey: 'captioner.fontSizeNormal' | 'captioner.fontSizeLarge' | 'captioner.fontSizeExtraLarge'
}

export const captionerFontSizes: readonly CaptionerFontSize[] = [
  { label: 'A', sizeClass: 'text-xl', titleKey: 'captioner.fontSizeNormal' },
  { label: 'A', sizeClass: 'text-2xl', titleKey: 'captioner.fontSizeLarge' },
  { label: 'A', sizeClass: 'text-3xl', titleKey: 'captioner.fontSizeExtraLarge' },
]

export const captionerFontSizeKey = 'qv-captioner-font-size'
export const captionerAutoScrollKey = 'qv-captioner-auto-scroll'

export interface CaptionLanguage {
  /** Empty: the service detects the language. */
  code: string
  label: string
}

export const captionLanguages: readonly CaptionLanguage[] = [
  { code: '', label: 'Auto-detect' },
  { code: 'en', label: 'English' },
  { code: 'zh', label: 'Chinese' },
  { code: 'de', label: 'German' },
  { code: 'es', label: 'Spanish' },
  { code: 'fr', label: 'French' },
  { code: 'hi', label: 'Hindi' },
  { code: 'it', label: 'Italian' },
  { code: 'ja', label: 'Japanese' },
  { code: 'ko', label: 'Korean' },
  { code: 'nl', label: 'Dutch' },
  { code: 'pl', label: 'Polish' },
  { code: 'pt', label: 'Portuguese' },
  { code: 'ru', label: 'Russian' },
  { code: 'sv', label: 'Swedish' },
  { code: 'tr', label: 'Turkish' },
  { code: 'ar', label: 'Arabic' },
]
