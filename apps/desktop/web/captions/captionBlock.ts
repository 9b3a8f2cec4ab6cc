/** One kept caption line: a committed segment, or a tag the user inserted. */
export interface CaptionBlock {
  text: string
  /** The caller's elapsed time when the block was made; absent without a getter. */
  elapsedSeconds?: number
  isTag?: true
}
