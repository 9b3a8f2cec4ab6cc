import { z } from 'zod'

export const RewriteTone = z.enum(['shorter', 'longer', 'clearer', 'formal', 'casual'])
export type RewriteTone = z.infer<typeof RewriteTone>

export const AiTextResponse = z.object({
  status: z.literal('success'),
  data: z.record(z.string(), z.string()),
})
export type AiTextResponse = z.infer<typeof AiTextResponse>

/** The longest trimmed text the session view sends to be read aloud. */
export const maxReadAloudChars = 5000
