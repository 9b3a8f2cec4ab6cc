import { z } from 'zod'
import { dateTime } from './fieldTypes'

export const CalendarTask = z.object({
  id: z.string(),
  name: z.string().nullable(),
  status: z.string().nullable(),
  start_time: dateTime.nullable(),
  end_time: dateTime.nullable(),
  // The zone the booking's times are given in; a service that sends none leaves them in this machine's.
  tz: z.string().nullable().optional(),
  service_type: z.string().nullable(),
  updated_at: dateTime,
})
export type CalendarTask = z.infer<typeof CalendarTask>

export const NoteTakerInfo = z.object({
  name: z.string(),
  start_time: dateTime.nullable(),
  end_time: dateTime.nullable(),
  tz: z.string().nullable(),
  service_type: z.string().nullable(),
  courseCode: z.string().nullable(),
  college: z.string().nullable(),
  courseName: z.string().nullable(),
})
export type NoteTakerInfo = z.infer<typeof NoteTakerInfo>
