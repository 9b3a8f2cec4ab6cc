import { speakerTextClasses } from '../../ui/presets/option-tables'
import { formatDuration } from '../../ui/lib/duration'
import { escapeHtml, sanitizeCssColour } from './htmlText'
import { speakerKey, speakerNumberOf } from './speakers'
import { toMilliseconds } from './transcriptTime'
import {
  blockElementId,
  headerElementId,
  wordElementId,
  type TranscriptBlock,
  type TranscriptBlockWord,
  type TranscriptWord,
  type WordTiming,
} from './transcriptModel'

export interface TranscriptBuildOptions {
  showSpeakers: boolean
  showTimestamps: boolean
  /** A label holding the placeholder {{num}}. */
  speakerLabelTemplate: string
  speakerNames: Readonly<Record<string, string>>
  speakerColours: Readonly<Record<string, string>>
}

export interface TranscriptBuild {
  html: string
  blocks: TranscriptBlock[]
  detectedSpeakers: string[]
}

const minimumWordsBeforeFullStopBreak = 20
const headerSeparator = '\u00a0\u00a0\u00a0\u00a0-\u00a0\u00a0\u00a0\u00a0'

const endsParagraph = (text: string) => text.endsWith('.') && !text.endsWith('..')

function headerHtml(block: TranscriptBlock, options: TranscriptBuildOptions): string {
  if (block.speakerId === null || !(options.showSpeakers || options.showTimestamps)) return ''
  let content = ''
  if (options.showSpeakers) {
    const key = speakerKey(block.speakerId)
    const name = options.speakerNames[key]
    const label = name ? name : options.speakerLabelTemplate.replace('{{num}}', String(block.speakerNum))
    const colour = options.speakerColours[key] ? sanitizeCssColour(options.speakerColours[key]) : null
    content += colour
      ? `<span style="color: ${colour}; font-weight: 600">${escapeHtml(label)}</span>`
      : `<span class="${speakerTextClasses[block.speakerColourIndex]}" style="font-weight: 600">${escapeHtml(label)}</span>`
  }
  if (options.showTimestamps) content += (options.showSpeakers ? headerSeparator : '') + block.speakerTime
  return `<p class="transcript-header" id="${headerElementId(block.blockIndex)}">${content}</p>`
}

/** The transcript as speaker blocks of escaped HTML, one span per word. */
export function buildTranscriptHtml(
  words: readonly TranscriptWord[],
  options: TranscriptBuildOptions,
): TranscriptBuild {
  const blocks: TranscriptBlock[] = []
  const detectedSpeakers: string[] = []
  const parts: string[] = []
  let current: { word: TranscriptWord; timing: TranscriptBlockWord }[] = []
  let speaker: number | string | null = null

  const close = () => {
    if (current.length === 0) return
    const blockIndex = blocks.length
    const { speakerNum, colourIndex } =
      speaker === null ? { speakerNum: null, colourIndex: 0 } : speakerNumberOf(speaker)
    const block: TranscriptBlock = {
      blockIndex,
      speakerId: speaker,
      speakerNum,
      speakerTime: formatDuration(current[0]!.timing.startMs),
      speakerColourIndex: colourIndex,
      wordTimestamps: current.map((entry) => entry.timing),
    }
    blocks.push(block)
    if (speaker !== null && !detectedSpeakers.includes(speakerKey(speaker))) detectedSpeakers.push(speakerKey(speaker))
    parts.push(headerHtml(block, options), `<p class="transcript-block" id="${blockElementId(blockIndex)}">`)
    for (const { word, timing } of current)
      parts.push(`<span id="${wordElementId(blockIndex, timing.globalIndex)}">${escapeHtml(word.text)} </span>`)
    parts.push('</p>')
    current = []
  }

  words.forEach((word, globalIndex) => {
    const timing = { globalIndex, startMs: toMilliseconds(word.start), endMs: toMilliseconds(word.end) }
    const hasSpeaker = word.speaker_id !== undefined && word.speaker_id !== null
    if (hasSpeaker && (speaker === null || speakerKey(word.speaker_id!) !== speakerKey(speaker))) close()
    if (hasSpeaker) speaker = word.speaker_id!
    current.push({ word, timing })
    if (endsParagraph(word.text) && current.length >= minimumWordsBeforeFullStopBreak) close()
  })
  close()
  return { html: parts.join(''), blocks, detectedSpeakers }
}

/** Every word of the blocks, flattened in transcript order. */
export function wordTimingsOf(blocks: readonly TranscriptBlock[]): WordTiming[] {
  return blocks.flatMap((block) => block.wordTimestamps.map((word) => ({ ...word, blockIndex: block.blockIndex })))
}
