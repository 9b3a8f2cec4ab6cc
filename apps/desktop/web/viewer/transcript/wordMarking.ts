import { blockElementId, headerElementId, wordElementId, type WordTiming } from './transcriptModel'

/** The index of the word playing at the time, or -1 in a gap, before the first or after the last word. */
export function findWordAt(timings: readonly WordTiming[], timeMs: number): number {
  let low = 0
  let high = timings.length - 1
  while (low <= high) {
    const middle = (low + high) >> 1
    const word = timings[middle]!
    if (timeMs < word.startMs) high = middle - 1
    else if (timeMs >= word.endMs) low = middle + 1
    else return middle
  }
  return -1
}

/**
 * Marks the words spoken up to the playing one, and the playing one itself, on HTML already
 * on screen: a binary search and the elements between the previous and the new word, so a
 * playback tick never re-renders the transcript. The timings are those of the words on
 * screen, and may grow as more of them go in: the next move marks the newcomers too.
 */
export class TranscriptWordMarker {
  private last = -1
  private activeId: string | null = null

  constructor(
    private readonly root: HTMLElement,
    private readonly timings: readonly WordTiming[],
  ) {}

  private byId(id: string): HTMLElement | null {
    return this.root.ownerDocument.getElementById(id)
  }

  private wordElement(index: number): HTMLElement | null {
    const timing = this.timings[index]!
    return this.byId(wordElementId(timing.blockIndex, timing.globalIndex))
  }

  /** Moves the marks to the time; returns whether a word holds it. */
  markAt(timeMs: number): boolean {
    const found = findWordAt(this.timings, timeMs)
    if (found < 0) return false
    if (found > this.last) {
      let headerBlock = -1
      for (let index = Math.max(0, this.last + 1); index <= found; index += 1) {
        this.wordElement(index)?.setAttribute('data-spoken', 'true')
        const block = this.timings[index]!.blockIndex
        if (block !== headerBlock) {
          this.byId(headerElementId(block))?.setAttribute('data-spoken', 'true')
          headerBlock = block
        }
      }
    } else if (found < this.last) {
      const touched = new Set<number>()
      for (let index = found + 1; index <= this.last; index += 1) {
        this.wordElement(index)?.removeAttribute('data-spoken')
        touched.add(this.timings[index]!.blockIndex)
      }
      for (const block of touched) {
        if (!this.byId(blockElementId(block))?.querySelector('[data-spoken]'))
          this.byId(headerElementId(block))?.removeAttribute('data-spoken')
      }
    }
    this.last = found
    const timing = this.timings[found]!
    const id = wordElementId(timing.blockIndex, timing.globalIndex)
    if (id !== this.activeId) {
      if (this.activeId !== null) this.byId(this.activeId)?.removeAttribute('data-active-word')
      this.byId(id)?.setAttribute('data-active-word', 'true')
      this.activeId = id
    }
    return true
  }
}
