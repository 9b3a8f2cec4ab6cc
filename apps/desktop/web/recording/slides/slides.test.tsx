import { act, render, renderHook, screen } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { setLogThreshold } from '../../core/logger'
import { SlideNameDialog } from './SlideNameDialog'
import { formatMegabytes, renamedSlideFile, splitFileName } from './slideNames'
import { useSlides } from './useSlides'

beforeAll(() => setLogThreshold('silent'))

const fileOf = (name: string, size = 3) => new File([new Uint8Array(size)], name, { type: 'application/pdf' })

function deferred() {
  let resolve!: (url: string) => void
  let reject!: (error: Error) => void
  const promise = new Promise<string>((res, rej) => {
    resolve = res
    reject = rej
  })
  return { promise, resolve, reject }
}

describe('slide file names', () => {
  it.each([
    ['Lecture 3.pptx', 'Lecture 3', '.pptx'],
    ['archive.tar.gz', 'archive.tar', '.gz'],
    ['.notes', '.notes', ''],
    ['README', 'README', ''],
  ])('%s splits into %s and %s', (name, stem, extension) => {
    expect(splitFileName(name)).toEqual({ stem, extension })
  })

  it('renames a file, keeps it when unchanged and names an emptied one "document"', () => {
    const chosen = fileOf('Lecture 3.pptx')
    expect(renamedSlideFile(chosen, 'Week 3').name).toBe('Week 3.pptx')
    expect(renamedSlideFile(chosen, '  Lecture 3 ')).toBe(chosen)
    expect(renamedSlideFile(chosen, '   ').name).toBe('document.pptx')
    expect(formatMegabytes(47_185_921)).toBe('45.0 MB')
  })

  it('warns above 45 MiB, naming that limit, and not at it', () => {
    const { rerender } = render(
      <SlideNameDialog file={fileOf('big.pdf', 47_185_921)} onCancel={() => {}} onAdd={() => {}} />,
    )
    expect(screen.getByRole('alert')).toHaveTextContent('This file is 45.0 MB - files over 45.0 MB may be rejected.')
    rerender(<SlideNameDialog file={fileOf('limit.pdf', 47_185_920)} onCancel={() => {}} onAdd={() => {}} />)
    expect(screen.queryByRole('alert')).not.toBeInTheDocument()
  })

  it('adds the file under the typed name with Enter', async () => {
    const onAdd = vi.fn()
    render(<SlideNameDialog file={fileOf('Lecture 3.pptx')} onCancel={() => {}} onAdd={onAdd} />)
    const field = screen.getByRole('textbox', { name: 'Display name' })
    expect(field).toHaveFocus()
    await userEvent.clear(field)
    await userEvent.type(field, 'Week 3{Enter}')
    expect(onAdd.mock.calls[0]?.[0].name).toBe('Week 3.pptx')
  })
})

describe('useSlides', () => {
  beforeEach(() => {
    URL.revokeObjectURL = vi.fn()
  })

  it('keeps the file chosen last even when an earlier conversion finishes after it', async () => {
    const first = deferred()
    const second = deferred()
    const convert = vi.fn().mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise)
    const { result } = renderHook(() => useSlides(convert))
    act(() => result.current.convertFile(fileOf('week1.docx')))
    act(() => result.current.convertFile(fileOf('week2.docx')))
    await act(async () => second.resolve('blob:week2'))
    await act(async () => first.resolve('blob:week1'))
    expect(result.current).toMatchObject({ status: 'ready', pdfUrl: 'blob:week2', fileName: 'week2.docx' })
    expect(result.current.file?.name).toBe('week2.docx')
    expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:week1')
  })

  it('attaches nothing after a failed conversion, even when a file was shown before', async () => {
    const failing = deferred()
    const convert = vi.fn().mockResolvedValueOnce('blob:one').mockReturnValueOnce(failing.promise)
    const { result } = renderHook(() => useSlides(convert))
    await act(async () => result.current.convertFile(fileOf('one.pdf')))
    expect(result.current.status).toBe('ready')
    act(() => result.current.convertFile(fileOf('two.pptx')))
    expect(result.current.status).toBe('converting')
    await act(async () => failing.reject(new Error('conversion failed')))
    expect(result.current).toMatchObject({ status: 'error', file: null, fileName: 'two.pptx' })
  })

  it('refuses a file that is no slide file without calling the converter', () => {
    const convert = vi.fn()
    const { result } = renderHook(() => useSlides(convert))
    act(() => result.current.convertFile(fileOf('slides.key')))
    expect(result.current).toMatchObject({ status: 'error', file: null, fileName: 'slides.key' })
    expect(convert).not.toHaveBeenCalled()
  })
})
