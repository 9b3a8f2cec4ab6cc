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

/**
 * Builds the transcript a run of whole blocks at a time, so that its start can go on screen
 * before the rest of it is built. The blocks and speakers made so far are kept.
 */
export class TranscriptHtmlBuilder {
  readonly blocks: TranscriptBlock[] = []
  readonly detectedSpeakers: string[] = []
  private nextWord = 0
  private current: { word: TranscriptWord; timing: TranscriptBlockWord }[] = []
  private speaker: number | string | null = null

  constructor(
    private readonly words: readonly TranscriptWord[],
    private readonly options: TranscriptBuildOptions,
  ) {}

  /** Whether every word is in a block already built. */
  get done(): boolean {
    return this.nextWord >= this.words.length
  }

  private close(parts: string[]): number {
    if (this.current.length === 0) return 0
    const { blocks, speaker } = this
    const blockIndex = blocks.length
    const { speakerNum, colourIndex } =
      speaker === null ? { speakerNum: null, colourIndex: 0 } : speakerNumberOf(speaker)
    const block: TranscriptBlock = {
      blockIndex,
      speakerId: speaker,
      speakerNum,
      speakerTime: formatDuration(this.current[0]!.timing.startMs),
      speakerColourIndex: colourIndex,
      wordTimestamps: this.current.map((entry) => entry.timing),
    }
    blocks.push(block)
    if (speaker !== null && !this.detectedSpeakers.includes(speakerKey(speaker)))
      this.detectedSpeakers.push(speakerKey(speaker))
    let length = 0
    const add = (part: string) => {
      parts.push(part)
      length += part.length
    }
    add(headerHtml(block, this.options))
    add(`<p class="transcript-block" id="${blockElementId(blockIndex)}">`)
    for (const { word, timing } of this.current)
      add(`<span id="${wordElementId(blockIndex, timing.globalIndex)}">${escapeHtml(word.text)} </span>`)
    add('</p>')
    this.current = []
    return length
  }

  /** The HTML of the next blocks, at least `chars` long unless the words end first; its blocks. */
  next(chars = Number.POSITIVE_INFINITY): { html: string; blocks: TranscriptBlock[] } {
    const parts: string[] = []
    const firstBlock = this.blocks.length
    let length = 0
    while (this.nextWord < this.words.length && length < chars) {
      const globalIndex = this.nextWord
      const word = this.words[globalIndex]!
      this.nextWord += 1
      const timing = { globalIndex, startMs: toMilliseconds(word.start), endMs: toMilliseconds(word.end) }
      const hasSpeaker = word.speaker_id !== undefined && word.speaker_id !== null
      if (hasSpeaker && (this.speaker === null || speakerKey(word.speaker_id!) !== speakerKey(this.speaker)))
        length += this.close(parts)
      if (hasSpeaker) this.speaker = word.speaker_id!
      this.current.push({ word, timing })
      if (endsParagraph(word.text) && this.current.length >= minimumWordsBeforeFullStopBreak)
        length += this.close(parts)
    }
    if (this.done) this.close(parts)
    return { html: parts.join(''), blocks: this.blocks.slice(firstBlock) }
  }
}

/** The transcript as speaker blocks of escaped HTML, one span per word. */
export function buildTranscriptHtml(
  words: readonly TranscriptWord[],
  options: TranscriptBuildOptions,
): TranscriptBuild {
  const builder = new TranscriptHtmlBuilder(words, options)
  const { html, blocks } = builder.next()
  return { html, blocks, detectedSpeakers: builder.detectedSpeakers }
}

/** Every word of the blocks, flattened in transcript order. */
export function wordTimingsOf(blocks: readonly TranscriptBlock[]): WordTiming[] {
  return blocks.flatMap((block) => block.wordTimestamps.map((word) => ({ ...word, blockIndex: block.blockIndex })))
}
