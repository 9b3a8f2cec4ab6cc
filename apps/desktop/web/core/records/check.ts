import type { z } from 'zod'

export interface RecordProblem {
  /** Dotted path of the failing field ("" for the value itself). */
  path: string
  message: string
}

/** A value that does not match its record, with every failing rule. */
export class RecordCheckError extends Error {
  constructor(readonly problems: RecordProblem[]) {
    super(problems.map((problem) => `${problem.path || '(value)'}: ${problem.message}`).join('\n'))
    this.name = 'RecordCheckError'
  }
}

export type RecordCheck<T> = { success: true; data: T } | { success: false; problems: RecordProblem[] }

function problemsOf(error: z.ZodError): RecordProblem[] {
  return error.issues.map((issue) => ({ path: issue.path.map(String).join('.'), message: issue.message }))
}

/** The record, or a RecordCheckError listing every problem. */
export function checkRecord<S extends z.ZodType>(schema: S, value: unknown): z.output<S> {
  const result = schema.safeParse(value)
  if (!result.success) throw new RecordCheckError(problemsOf(result.error))
  return result.data
}

/** Success with the record, or failure with every problem; never throws. */
export function tryCheckRecord<S extends z.ZodType>(schema: S, value: unknown): RecordCheck<z.output<S>> {
  const result = schema.safeParse(value)
  return result.success ? { success: true, data: result.data } : { success: false, problems: problemsOf(result.error) }
}
