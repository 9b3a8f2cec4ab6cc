export type { CaptionBlock } from './captionBlock'
export {
  captionerAutoScrollKey,
  captionerFontSizeKey,
  captionerFontSizes,
  captionerTagGroups,
  captionerTags,
  captionLanguages,
  groupCaptionerTags,
  tagForHotkey,
  type CaptionerFontSize,
  type CaptionerTag,
  type CaptionLanguage,
} from './captionTables'
export { RealtimeScribe } from './RealtimeScribe'
export type { ScribeConfig, ScribeEvent, ScribeWord } from './scribeTypes'
export { useLiveCaptioning, type LiveCaptioning } from './useLiveCaptioning'
