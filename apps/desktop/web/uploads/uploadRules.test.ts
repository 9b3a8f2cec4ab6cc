import { partCount } from './api/uploadMultipart'
import { fileExtensionOf, uploadTypeForMime } from './api/uploadTypes'
import { fileTypeBadge, formatFileSize } from './files/fileSize'
import { isHeicFile } from './heic/heicConversion'
import { isOfficeSlideFile, isPdfFileName, isSlideFile, slideFileAccept } from './slides/slideFiles'

describe('upload rules', () => {
  it.each([
    ['audio/webm;codecs=opus', 'qv-desktop-recording'],
    ['audio/wav', 'qv-desktop-recording'],
    ['video/mp4', 'qv-video'],
    ['application/pdf', 'qv-document'],
    ['application/pdf; charset=binary', 'qv-supplementary'],
    ['image/png', 'qv-supplementary'],
    // Only the type the browser reports counts, never the name.
    ['', 'qv-supplementary'],
  ])('files a %j upload as %s', (mime, type) => {
    expect(uploadTypeForMime(mime)).toBe(type)
  })

  it.each([
    ['Lecture.Week.3.MP4', 'mp4'],
    ['README', 'readme'],
    ['archive.tar.GZ', 'gz'],
    ['.hidden', 'hidden'],
  ])('takes the extension of %j as %j', (name, extension) => {
    expect(fileExtensionOf(name)).toBe(extension)
  })

  it.each([
    [0, 1],
    [1, 1],
    [5_242_880, 1],
    [5_242_881, 2],
    [12 * 1024 * 1024, 3],
  ])('sends %i bytes in %i part(s)', (size, parts) => {
    expect(partCount(size)).toBe(parts)
  })

  it.each([
    [null, '0 B'],
    [0, '0 B'],
    [1_023, '1023 B'],
    [1_024, '1.0 KB'],
    [1_536, '1.5 KB'],
    [1_048_576, '1.0 MB'],
    [12 * 1024 * 1024, '12.0 MB'],
    [1_073_741_824, '1.0 GB'],
  ])('writes %j bytes as %j', (bytes, text) => {
    expect(formatFileSize(bytes)).toBe(text)
  })

  it.each([
    ['application/pdf', 'PDF'],
    ['application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', 'XLS'],
    ['application/vnd.ms-excel', 'XLS'],
    ['application/vnd.openxmlformats-officedocument.presentationml.presentation', 'PPT'],
    ['application/vnd.oasis.opendocument.presentation', 'PPT'],
    ['application/msword', 'DOC'],
    ['application/vnd.oasis.opendocument.text', 'DOC'],
    ['image/jpeg', 'IMG'],
    ['text/plain', 'TXT'],
    ['application/zip', 'FILE'],
  ])('labels %s as %s', (mime, badge) => {
    expect(fileTypeBadge(mime)).toBe(badge)
  })

  it.each([
    ['IMG_0001.HEIC', '', true],
    ['photo.heif', '', true],
    ['photo.jpg', 'image/heic', true],
    ['burst', 'image/heif-sequence', true],
    ['photo.heic.jpg', 'image/jpeg', false],
    ['heic', '', false],
  ])('counts %j (%j) as a HEIC photo: %s', (name, type, heic) => {
    expect(isHeicFile(new File(['x'], name, { type }))).toBe(heic)
  })

  it.each([
    ['Deck.PPTX', true, false],
    ['notes.pdf', false, true],
    ['essay.odt', true, false],
    ['sheet.xlsx', false, false],
    ['pdf', false, false],
  ])('knows %j as an office file (%s) or a PDF (%s)', (name, office, pdf) => {
    expect(isOfficeSlideFile(name)).toBe(office)
    expect(isPdfFileName(name)).toBe(pdf)
    expect(isSlideFile(name)).toBe(office || pdf)
  })

  it('offers the slide extensions first, then their MIME types', () => {
    const accepted = slideFileAccept.split(',')
    expect(accepted.slice(0, 7)).toEqual(['.pptx', '.ppt', '.odp', '.docx', '.doc', '.odt', '.pdf'])
    expect(accepted.at(-1)).toBe('application/pdf')
    expect(accepted).toHaveLength(14)
  })
})
